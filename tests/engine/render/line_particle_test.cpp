/*
 * Steps a test world and reads back, from a recording device, what lines and particle systems
 * drew, and also inspects the particles themselves. A test creates its components, sets their
 * fields, then reads the component or calls Frame(), which runs one step and returns that step's
 * draws. That step moves time on as well, so particles age a little with each look. The time scale
 * is global and outlives a test, so the fixture restores it. The last test steps no frame: it
 * builds components from JSON and compares their fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/core/scene_description.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/recording_device.h"
#include "engine/runtime/register_engine_types.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "render_test_support.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << actual << " vs " << expected;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << actual << " vs " << expected;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << actual << " vs " << expected;
}

class LineParticleTest : public ::testing::Test {
 protected:
  LineParticleTest() {
    device = render_test::UseRecordingDevice(world);
    render_test::AddMainCamera(world)->orthographicSize = 100;
  }
  // A failed ASSERT leaves the test body at once, so the reset sits here: a scale of 0 left behind
  // would freeze the tests that follow.
  ~LineParticleTest() override { Time::SetTimeScale(1); }

  std::vector<RecordedDraw> Frame() {
    world.Step();
    return device->LastFrameDraws();
  }

  // A system that emits only when told to.
  ParticleSystem* BurstSystem(const char* name) {
    auto* ps = world.CreateWith<ParticleSystem>(name);
    // With no steady emission, the particle count is just what Emit() added, less those whose one
    // second has run out.
    ps->rateOverTime = 0;
    ps->startLifetime = 1;
    return ps;
  }

  testing::World world;
  RecordingDevice* device = nullptr;
};

// Each segment has four vertices of its own, in the order right start, left start, left end, right
// end, so the corner point appears in both quads, turned to each direction. Half the width lies on
// either side: width 2 at the start gives y = -1 and 1, width 4 at the end gives x = 8 and 12.
TEST_F(LineParticleTest, TwoSegmentLineIsTwoQuadsWithWidthAndColourAlongItsLength) {
  auto* line = world.CreateWith<LineRenderer>("Line");
  line->positions = {{0, 0, 0}, {10, 0, 0}, {10, 10, 1}};
  line->startWidth = 2;
  line->endWidth = 4;  // 3 at the corner, half way along
  line->startColor = Color(1, 0, 0, 1);
  line->endColor = Color(0, 0, 1, 1);
  auto draws = Frame();
  ASSERT_EQ(draws.size(), 1u);
  const RecordedDraw& d = draws[0];
  EXPECT_EQ(d.shader, Shader::kSpriteDefault);
  ASSERT_EQ(d.positions.size(), 8u);
  ASSERT_EQ(d.indices.size(), 12u);
  // Along +x the right side is -y; then along +y the right side is +x.
  const Vector3 expected[8] = {{0, -1, 0},    {0, 1, 0},    {10, 1.5f, 0}, {10, -1.5f, 0},
                               {11.5f, 0, 0}, {8.5f, 0, 0}, {8, 10, 1},    {12, 10, 1}};
  for (int i = 0; i < 8; ++i) ExpectNear(d.positions[i], expected[i]);
  EXPECT_EQ(d.colors[0], Color32(255, 0, 0, 255));
  EXPECT_EQ(d.colors[2], Color32(Color::Lerp(Color(1, 0, 0, 1), Color(0, 0, 1, 1), 0.5f)));
  EXPECT_EQ(d.colors[6], Color32(0, 0, 255, 255));
  // The second segment is slightly longer in 3D, as z rises by 1, yet the corner sits at 0.5: the
  // fraction does not come from 3D length.
  EXPECT_NEAR(d.uv[2].x, 0.5f, 1e-6f);
  EXPECT_EQ(d.uv[1].y, 1.0f);
  EXPECT_EQ(d.indices[6], 4u);

  // In local space the points follow the object.
  line->useWorldSpace = false;
  line->transform().SetPosition({100, 0, 0});
  ExpectNear(Frame()[0].positions[0], {100, -1, 0});

  // A single point makes no segment, so there is no draw at all rather than an empty one.
  line->positions.resize(1);
  EXPECT_TRUE(Frame().empty());
}

TEST_F(LineParticleTest, BurstParticlesAgeAndDieAfterTheirLifetime) {
  ParticleSystem* ps = BurstSystem("Sparks");
  ps->startSize = 4;
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 5);
  world.StepSeconds(0.5);
  EXPECT_EQ(ps->particleCount(), 5);
  for (const auto& p : ps->particles()) EXPECT_NEAR(p.age, 0.5f, 0.02f);
  auto draws = Frame();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].positions.size(), 20u);
  // Vertices 0 and 2 are opposite corners of the first particle's quad, so their x differs by the
  // full size.
  EXPECT_NEAR(draws[0].positions[2].x - draws[0].positions[0].x, 4.0f, 1e-4f);
  // 0.5 s, the one frame drawn above and 0.55 s add up to more than the lifetime of 1.
  world.StepSeconds(0.55);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(Frame().empty());

  ps->maxParticles = 3;
  // The old particles are dead, so all three places are free and the other seven requests are
  // dropped.
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(LineParticleTest, NothingEmitsOrAgesWhilePausedOrAtTimeScaleZero) {
  auto* ps = world.CreateWith<ParticleSystem>("Fountain");  // plays on awake, 10 per second
  ps->Pause();
  world.StepSeconds(1);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  world.StepSeconds(1);
  int count = ps->particleCount();
  // Ten per second for one second; one either way allows for where the frame steps fall.
  EXPECT_GE(count, 9);
  EXPECT_LE(count, 11);

  ps->Pause();
  // Taken by value, so the later comparisons are against this moment and not the live list.
  std::vector<ParticleSystem::Particle> frozen = ps->particles();
  world.StepSeconds(1);
  ASSERT_EQ(ps->particleCount(), count);
  ExpectNear(ps->particles()[0].position, frozen[0].position);

  ps->Play();
  // The system is playing again here, so only the zero scale holds it still.
  Time::SetTimeScale(0);
  world.StepSeconds(1);
  ASSERT_EQ(ps->particleCount(), count);
  EXPECT_EQ(ps->particles()[0].age, frozen[0].age);

  Time::SetTimeScale(1);
  // The scale is back at 1 first, so a system that still played would emit in the second that
  // follows.
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  world.StepSeconds(1);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(LineParticleTest, OneShotCycleEmitsForItsDurationThenEnds) {
  auto* ps = world.CreateWith<ParticleSystem>("Puff");
  ps->loop = false;
  ps->duration = 1;
  ps->rateOverTime = 20;
  ps->startLifetime = 0.5f;
  // Emission ends at 1 s and the last particles live until about 1.5 s: some are left at 1.2 s,
  // none at 1.7 s.
  world.StepSeconds(1.2);
  EXPECT_TRUE(ps->isPlaying());  // the last particles still live
  world.StepSeconds(0.5);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  // Stopping keeps the particles out there unless asked to clear them.
  ps->Play();
  // Play() starts a new cycle after the first has ended. At 0.3 s no particle has reached its 0.5
  // s lifetime, so the single step after Stop() cannot lower the count by age.
  world.StepSeconds(0.3);
  int count = ps->particleCount();
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  world.Step();
  EXPECT_EQ(ps->particleCount(), count);
}

TEST_F(LineParticleTest, ShapesSpreadInThePlaneAndASeedRepeats) {
  ParticleSystem* cone = BurstSystem("Cone");
  cone->shapeAngle = 30;
  cone->shapeRadius = 2;
  cone->randomSeed = 7;
  cone->Stop();  // it began on awake with another seed; the seed is taken at Play
  cone->Play();
  cone->Emit(50);
  for (const auto& p : cone->particles()) {
    EXPECT_EQ(p.velocity.z, 0.0f);
    // The shape angle is measured from up to either side, not across the whole cone; the extra
    // 0.001 is for rounding.
    EXPECT_LE(Vector3::Angle(p.velocity, Vector3::up()), 30.001f);
    EXPECT_NEAR(p.velocity.magnitude(), cone->startSpeed, 1e-4f);
    EXPECT_LE(std::abs(p.position.x), 2.0f);
  }
  ParticleSystem* twin = BurstSystem("Twin");
  // The twin must match the cone in seed, shape and number emitted, and restart after they are
  // set, for the two random sequences to line up particle by particle.
  twin->randomSeed = 7;
  twin->shapeAngle = 30;
  twin->shapeRadius = 2;
  twin->Stop();
  twin->Play();
  twin->Emit(50);
  for (int i = 0; i < 50; ++i)
    ExpectNear(twin->particles()[i].velocity, cone->particles()[i].velocity);

  ParticleSystem* circle = BurstSystem("Circle");
  circle->shape = ParticleSystem::ShapeType::Circle;
  circle->shapeRadius = 3;
  circle->Emit(50);
  // A circle sends particles out in all directions, so among 50 some should go down, which a 30
  // degree cone never does.
  bool below = false;
  for (const auto& p : circle->particles()) {
    EXPECT_LE(p.position.magnitude(), 3.0001f);
    EXPECT_LE(Vector3::Angle(p.velocity, p.position), 0.1f);
    below = below || p.velocity.y < 0;
  }
  EXPECT_TRUE(below);

  // Gravity: 981 world units per second squared at a modifier of 1.
  ParticleSystem* falling = BurstSystem("Falling");
  falling->startSpeed = 0;
  falling->gravityModifier = 1;
  // Outlives the one second stepped below; the helper's lifetime of 1 could leave no particle to
  // read.
  falling->startLifetime = 10;
  falling->Emit(1);
  world.StepSeconds(1);
  // The tolerance of 20 is about 0.02 s of this gravity.
  EXPECT_NEAR(falling->particles()[0].velocity.y, -981.0f, 20.0f);
}

TEST_F(LineParticleTest, LinesAndParticleSystemsLoadTheirFields) {
  // The "type" names in the JSON are looked up in the registry, so registration comes before the
  // tree is built.
  RegisterEngineTypes(TypeRegistry::Global());
  auto node = nlohmann::json::parse(R"({"name": "Effects", "components": [
      {"type": "LineRenderer", "positions": [[0, 0, 0], [5, 5, 0]], "startWidth": 3,
       "endWidth": 1, "startColor": [1, 0, 0, 1], "useWorldSpace": false},
      {"type": "ParticleSystem", "duration": 2, "loop": false, "playOnAwake": false,
       "startLifetime": 0.7, "startSpeed": 40, "startSize": 8, "startColor": [0, 1, 0, 1],
       "gravityModifier": 0.5, "maxParticles": 30, "rateOverTime": 12, "shape": "Circle",
       "shapeAngle": 10, "shapeRadius": 4, "randomSeed": 3}]})");
  Scene scratch("scratch", Scene::Kind::Detached);
  SceneObject* o = SceneDescription::BuildTree(node, scratch, "effects.json");
  ASSERT_NE(o, nullptr);
  auto* line = o->GetComponent<LineRenderer>();
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), Vector3(5, 5, 0));
  EXPECT_EQ(line->startWidth, 3);
  EXPECT_FALSE(line->useWorldSpace);
  auto* ps = o->GetComponent<ParticleSystem>();
  EXPECT_FALSE(ps->loop);
  EXPECT_FALSE(ps->playOnAwake);
  EXPECT_EQ(ps->maxParticles, 30);
  EXPECT_EQ(ps->shape, ParticleSystem::ShapeType::Circle);
  EXPECT_FLOAT_EQ(ps->startLifetime, 0.7f);
  EXPECT_EQ(ps->randomSeed, 3);
}

}  // namespace
}  // namespace engine
