// The snowy scenes' ambience behaviours and the camera fallback, each on its own object.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/register_types.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "minigames/snowball/ambience/snow_ambience.h"
#include "scene_engine/behaviours/camera_drag_360.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/world_frames.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

// Drives the snow scenes' behaviours one at a time in a world whose frames last exactly 1/64 s,
// then compares positions, counts and removal times with the expected schedule. Most checks come
// in pairs, just before and just after a deadline, so both an early and a late action fail. Flake
// supplies the spawned object, and Children reads what a behaviour has put under a parent. Time
// scale, random state and the gyro are global, so the fixture and the gyro test set or restore
// them.
constexpr double kFrame = 1.0 / 64.0;

// Lists direct children only, in sibling order. A newly spawned object comes last, which is why
// the tests compare back() with the behaviour's latest spawn.
std::vector<SceneObject*> Children(SceneObject* parent) {
  std::vector<SceneObject*> out;
  for (int i = 0; i < parent->transform().childCount(); ++i)
    out.push_back(&parent->transform().GetChild(i)->sceneObject());
  return out;
}

// A flake with a sprite at order 3 and a child sprite at order 4.
std::shared_ptr<engine::Template> Flake() {
  // The position (5, 6, 7) matches no place that the behaviours assign, so a test can tell an
  // object still at the template's own place from one that has been moved. The orders 3 and 4
  // differ for the same reason: they show whether a sprite kept its own order.
  return engine::Template::FromJson(
      {{"name", "Flake"},
       {"transform", {{"position", {5, 6, 7}}}},
       {"components", {{{"type", "SpriteRenderer"}, {"sortingOrder", 3}}}},
       {"children",
        {{{"name", "Sparkle"},
          {"components", {{{"type", "SpriteRenderer"}, {"sortingOrder", 4}}}}}}}},
      "Flake", "flake.json");
}

class SnowAmbienceTest : public ::testing::Test {
 protected:
  SnowAmbienceTest() : world(test_support::FramesOf(kFrame)) {
    // A function-local static runs its initializer once per process, so the global registry is
    // filled for the first test and left alone for the later ones.
    static bool registered = [] {
      RegisterAllTypes(engine::TypeRegistry::Global());
      return true;
    }();
    (void)registered;
    // A fixed seed makes the random intervals and positions repeat from run to run.
    engine::Random::InitState(7);
  }
  ~SnowAmbienceTest() override { engine::Time::SetTimeScale(1); }
  engine::testing::World world;
};

TEST_F(SnowAmbienceTest, SnowFallsAtRandomIntervalsAndForcesOnlyAPositiveSortLayer) {
  // Of the three layers only 9 is positive, so it replaces both sprite orders; -1 and 0 must leave
  // the template's 3 and 4.
  for (int sortLayer : {-1, 0, 9}) {
    SCOPED_TRACE(sortLayer);
    SceneObject* sky = world.Create("Sky");
    auto* snow = sky->AddComponent<randomSnow>();
    snow->spawnTemplate = Flake();
    snow->sortLayer = sortLayer;
    snow->minX = -2;
    snow->maxX = 3;
    snow->minSpawnInterval = 0.5f;
    snow->maxSpawnInterval = 1.0f;
    world.Step();
    world.StepSeconds(0.45);
    EXPECT_TRUE(Children(sky).empty()) << "nothing before the shortest interval";
    // Completes 20 s in total. Intervals of 0.5 to 1 s then allow between 20 / 1 = 20 and 20 / 0.5
    // = 40 flakes, the two bounds checked below.
    world.StepSeconds(20 - 0.45);
    std::vector<SceneObject*> flakes = Children(sky);
    ASSERT_GE(flakes.size(), 20u);
    EXPECT_LE(flakes.size(), 40u);
    EXPECT_EQ(snow->cristallotmp.get(), flakes.back());
    bool spread = false;
    for (SceneObject* f : flakes) {
      Vector3 p = f->transform().localPosition();
      EXPECT_GE(p.x, -2);
      EXPECT_LE(p.x, 3);
      EXPECT_EQ(p.y, 0);
      EXPECT_EQ(p.z, 0);
      // The range checks alone would also pass if every flake fell at the same x, so at least one
      // must lie more than 0.5 away from the first.
      spread = spread || std::fabs(p.x - flakes[0]->transform().localPosition().x) > 0.5f;
      auto renderers = f->GetComponentsInChildren<engine::SpriteRenderer>(true);
      ASSERT_EQ(renderers.size(), 2u);
      EXPECT_EQ(renderers[0]->sortingOrder, sortLayer > 0 ? sortLayer : 3);
      EXPECT_EQ(renderers[1]->sortingOrder, sortLayer > 0 ? sortLayer : 4);
    }
    EXPECT_TRUE(spread);
    // The flakes hang under the sky and go with it, so the next layer starts from an empty one.
    engine::Destroy(sky);
    world.Step();
  }
}

TEST_F(SnowAmbienceTest, CrystalsAppearEveryHalfSecondUnderTheGrandparentUpright) {
  SceneObject* scene = world.Create("Scene");
  // The offset separates local from world placement: a crystal put at world x between -3 and 3
  // would have a local x between -13 and -7 and fail the check below.
  scene->transform().SetPosition(Vector3(10, 0, 0));
  SceneObject* rig = world.Create("Rig", &scene->transform());
  SceneObject* holder = world.Create("Holder", &rig->transform());
  // The quarter turn shows whether crystals take over the holder's rotation. If they did, the w of
  // their quaternion would be cos 45 = 0.707 instead of 1.
  holder->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  auto* element = holder->AddComponent<randomElement>();
  element->cristallo = Flake();
  world.Step();
  world.StepSeconds(0.45);
  EXPECT_TRUE(Children(scene).size() == 1u) << "only the rig before 0.5 s";
  // Ends at 2.05 s, just after the spawns at 0.5, 1, 1.5 and 2 s.
  world.StepSeconds(2.05 - 0.45);
  std::vector<SceneObject*> under = Children(scene);
  ASSERT_EQ(under.size(), 5u) << "the rig and four crystals";
  // Index 0 is the rig, which was there before the crystals.
  for (size_t i = 1; i < under.size(); ++i) {
    Vector3 p = under[i]->transform().localPosition();
    EXPECT_LE(std::fabs(p.x), 3);
    EXPECT_EQ(p.y, 2);
    EXPECT_LE(std::fabs(p.z), 3);
    engine::Quaternion q = under[i]->transform().rotation();
    // A quaternion and its negative describe the same rotation, so upright means that w is 1 or
    // -1.
    EXPECT_NEAR(std::fabs(q.w), 1, 1e-5);
  }
  EXPECT_EQ(element->cristallotmp.get(), under.back());
}

TEST_F(SnowAmbienceTest, AChildLaughsThirtyToFortySecondsApart) {
  auto* source = world.CreateWith<engine::AudioSource>("Child");
  // With automatic playback off, only the ambience behaviour can start the source.
  source->playOnAwake = false;
  auto* element = world.CreateWith<randomElement>("Ambience");
  element->audiosourceChild = source;
  // 8000 samples at 8000 Hz last one second, far longer than a frame, so the loop below cannot
  // step past the laugh without seeing it play.
  element->audioLaugh =
      std::make_shared<engine::AudioClip>("laugh", 1, 8000, std::vector<float>(8000, 0.1f));
  world.Step();
  // The wait gives up after 41 s. A laugh that never comes therefore ends as a failed upper bound,
  // since 41 is above 40.05, and not as an endless loop.
  const float start = engine::Time::time();
  while (!source->isPlaying() && engine::Time::time() - start < 41) world.Step();
  const float after = engine::Time::time() - start;
  EXPECT_GE(after, 30 - 0.05);
  EXPECT_LE(after, 40 + 0.05);
}

// Contacts at 0 s and 1.5 s: the first splash moves at 1 s and goes at 3 s; the second
// moves at 2.5 s and goes at 4.5 s, untouched by the first one's removal.
TEST_F(SnowAmbienceTest, EverySplashKeepsItsOwnTimeline) {
  SceneObject* parent = world.Create("Splashes");
  auto* player = world.CreateWith<splashNeve>("Player");
  player->parentObj = parent;
  player->splash = Flake();
  world.Step();
  // The handler is called directly with an empty contact, so no bodies are needed and the
  // contact's time is known exactly.
  player->OnCollisionEnter(engine::Collision{});
  // The reference turns false once its object is destroyed, so it can still be tested after the
  // removal, when a raw pointer would dangle.
  engine::Ref<SceneObject> first = player->splashInstantiate;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->transform().parent(), &parent->transform());
  EXPECT_EQ(first->transform().localPosition(), Vector3(5, 6, 7)) << "the template's own place";
  world.StepSeconds(1.5);
  EXPECT_EQ(first->transform().localPosition(), Vector3(0, 1, 3));
  EXPECT_NEAR(first->transform().localEulerAngles().y, 180, 0.01);
  player->OnCollisionEnter(engine::Collision{});
  engine::Ref<SceneObject> second = player->splashInstantiate;
  ASSERT_NE(second.get(), first.get());
  // The second splash is now 0.9 s old and must not have moved yet, although the first one moved
  // long ago.
  world.StepSeconds(0.9);  // 2.4 s
  EXPECT_EQ(second->transform().localPosition(), Vector3(5, 6, 7));
  world.StepSeconds(0.7);  // 3.1 s
  EXPECT_FALSE(first) << "removed 3 s after its contact";
  ASSERT_TRUE(second);
  EXPECT_EQ(second->transform().localPosition(), Vector3(0, 1, 3));
  // The second splash is 2.9 s old here and 3.1 s old after the next wait, on either side of its
  // own 3 s limit.
  world.StepSeconds(1.3);  // 4.4 s
  EXPECT_TRUE(second);
  world.StepSeconds(0.2);
  EXPECT_FALSE(second);
  EXPECT_TRUE(Children(parent).empty());
}

TEST_F(SnowAmbienceTest, CleanUpRemovesObjectsFromSeventeenMetresOnChecksASecondApart) {
  SceneObject* far = world.Create("Far");
  // Exactly 17 is already far enough to be removed, while the neighbour at 16.9 must stay: the
  // limit is inclusive.
  far->transform().SetPosition(Vector3(17, 0, 0));
  far->AddComponent<pulizia>();
  SceneObject* near = world.Create("Near");
  near->transform().SetPosition(Vector3(16.9f, 0, 0));
  near->AddComponent<pulizia>();
  engine::Ref<SceneObject> farRef(far), nearRef(near);
  world.Step(2);
  EXPECT_FALSE(farRef) << "removed at once";
  ASSERT_TRUE(nearRef);
  world.StepSeconds(1.5);
  EXPECT_TRUE(nearRef);
  // Moved out about 1.5 s after the start, between the checks near 1 s and 2 s. At 1.8 s it must
  // still be there, and at 2.8 s the 2 s check has taken it.
  near->transform().SetPosition(Vector3(18, 0, 0));
  world.StepSeconds(0.3);
  EXPECT_TRUE(nearRef) << "not before the next check";
  world.StepSeconds(1.0);
  EXPECT_FALSE(nearRef);
}

TEST_F(SnowAmbienceTest, SnowflakeTurnsADegreePerPhysicsStep) {
  auto* flake = world.CreateWith<rotationSnow>("Flake");
  world.Step();
  float fixedStart = engine::Time::fixedTime();
  float zStart = flake->transform().localEulerAngles().z;
  world.StepSeconds(0.5);
  // Counts the physics steps from the clock and doesn't assume a step length. Rounding removes the
  // float error of the division.
  int steps = static_cast<int>(
      std::lround((engine::Time::fixedTime() - fixedStart) / engine::Time::fixedDeltaTime()));
  // Guards against an empty comparison: with no steps at all, a flake that never turned would
  // pass.
  ASSERT_GT(steps, 10);
  EXPECT_NEAR(flake->transform().localEulerAngles().z - zStart, steps, 0.01);
}

// Moves its object every frame; its Update runs before the sky's late update.
class Mover : public engine::Behaviour {
 public:
  void Update() override {
    // The move per frame is large and differs between x and z, so a sky that copied last frame's
    // place would be off by 1 and 0.5 and fail the exact comparison.
    transform().SetPosition(transform().position() + Vector3(1, 0, 0.5f));
  }
};

TEST_F(SnowAmbienceTest, SkyTurnsAndFollowsThePlayerAfterItMoves) {
  auto* alone = world.CreateWith<SCS>("LonelySky");
  // 32 degrees per second over the 16 measured frames, 0.25 s, give the 8 degrees checked below.
  alone->CloudsSpeed = 32;
  alone->transform().SetPosition(Vector3(1, 2, 3));
  auto* sky = world.CreateWith<SCS>("Sky");
  sky->CloudsSpeed = 32;
  // The height is added to the player's: 4 + 10 = 14 is the y that the sky approaches.
  sky->height = 10;
  sky->heightDamping = 2;
  SceneObject* player = world.Create("Player");
  player->transform().SetPosition(Vector3(0, 4, 0));
  player->AddComponent<Mover>();
  sky->Player = &player->transform();
  world.Step();
  // The start values are taken after the first frame, so whatever that frame changed doesn't count
  // toward the 16 that follow.
  float y0 = sky->transform().position().y;
  float yaw0 = alone->transform().eulerAngles().y;
  world.Step(16);  // 0.25 s
  EXPECT_NEAR(alone->transform().eulerAngles().y - yaw0, 8, 0.01);
  EXPECT_EQ(alone->transform().position(), Vector3(1, 2, 3)) << "without a player it only turns";
  Vector3 p = player->transform().position();
  Vector3 s = sky->transform().position();
  EXPECT_EQ(s.x, p.x) << "the player's place of this frame";
  EXPECT_EQ(s.z, p.z);
  // y eases toward 14 by 2/64 of the rest per frame.
  float expected = 14 - (14 - y0) * std::pow(1 - 2.0f / 64, 16);
  // Each frame leaves 31/32 of the gap, so 16 frames leave about 0.60 of it. The tolerance covers
  // float rounding over the repeated steps.
  EXPECT_NEAR(s.y, expected, 0.01);
}

TEST_F(SnowAmbienceTest, FollowerEasesTowardTheAnchorKeepingItsDepth) {
  SceneObject* anchor = world.Create("Anchor");
  // The anchor's depth of 100 is far from the follower's -2, so any easing in z would show at
  // once.
  anchor->transform().SetPosition(Vector3(8, 4, 100));
  auto* follower = world.CreateWith<followAnchor>("Follower");
  follower->Anchor = &anchor->transform();
  follower->speed = 16;  // a quarter of the rest per 1/64 s frame
  follower->transform().SetPosition(Vector3(0, 0, -2));
  world.Step();
  Vector3 before = follower->transform().position();
  world.Step();
  Vector3 after = follower->transform().position();
  // From x = 2, for example, one frame must give 2 + (8 - 2) / 4 = 3.5.
  EXPECT_NEAR(after.x, before.x + (8 - before.x) * 0.25f, 1e-4);
  EXPECT_NEAR(after.y, before.y + (4 - before.y) * 0.25f, 1e-4);
  EXPECT_EQ(after.z, -2);
  // 1000 / 64 is about 15.6 times the rest. Without a clamp to 1 the follower would shoot far past
  // the anchor.
  follower->speed = 1000;  // clamped: lands on it
  world.Step();
  EXPECT_EQ(follower->transform().position(), Vector3(8, 4, -2));
}

// The first pair is the setup; the second is the expected enabled state of gyro2 and of
// AcceleroGyro, in that order.
struct GyroCase {
  bool supported, detect;
  bool gyroOn, fallbackOn;  // expected after start
};

TEST_F(SnowAmbienceTest, GyroPresenceEnablesTheFittingCamera) {
  const GyroCase cases[] = {
      {true, true, true, false},
      {false, true, false, true},
      // without detectgyro both stay as the scene set them (both on here)
      {true, false, true, true},
      {false, false, true, true},
  };
  for (const GyroCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.supported << c.detect);
    // Set before the step that starts the components, because the detector decides at its start.
    engine::Input::gyro().supported = c.supported;
    SceneObject* camera = world.Create("Camera");
    auto* fallback = camera->AddComponent<AcceleroGyro>();
    auto* gyro = camera->AddComponent<gyro2>();
    auto* ifGyro = world.CreateWith<IfGyroPresent>("Detect");
    ifGyro->detectgyro = c.detect;
    ifGyro->acceGyroOff = camera;
    world.Step();
    // The device gyro follows the hardware support alone; detectgyro only decides about the two
    // camera components.
    EXPECT_EQ(engine::Input::gyro().enabled, c.supported);
    EXPECT_EQ(gyro->enabled(), c.gyroOn);
    EXPECT_EQ(fallback->enabled(), c.fallbackOn);
    // Both objects go before the next case, so no earlier camera or detector takes part in it.
    engine::Destroy(camera);
    engine::Destroy(&ifGyro->sceneObject());
    world.Step();
  }
  // The gyro state outlives the world, so it is put back for the tests that run later.
  engine::Input::gyro().supported = false;
  engine::Input::gyro().enabled = false;
}

TEST_F(SnowAmbienceTest, FallbackTurnsByOneFingerOffTheControlsAndByArrowKeys) {
  engine::ui::Canvas* canvas = engine::ui_test::MakeCanvas(world);
  engine::ui::RectTransform* fire =
      engine::ui_test::MakeRect(world, "Fire", canvas->transform(), {200, 200}, {0, 0});
  fire->sceneObject().AddComponent<engine::ui::Image>();
  fire->sceneObject().AddComponent<engine::ui::Button>();
  auto* look = world.CreateWith<AcceleroGyro>("Camera");
  // The fallback takes its first yaw from the object's rotation, so the later angles count from 30
  // and not from 0.
  look->transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
  world.Step();
  world.Step();
  EXPECT_NEAR(look->yaw(), 30, 1e-3);

  // 320 px right (a quarter width) and 200 px down (a quarter height): 22.5 right, 15 down.
  engine::InputScript::Drag({100, 400}, {420, 200}, 8);
  world.Step(12);
  // 30 + 22.5 = 52.5: a full screen width is worth 90 degrees of yaw, and a full height 60 degrees
  // of pitch.
  EXPECT_NEAR(look->yaw(), 52.5f, 0.01);
  EXPECT_NEAR(look->pitch(), 15, 0.01);
  Vector3 e = look->transform().eulerAngles();
  EXPECT_NEAR(e.y, 52.5f, 0.01);
  EXPECT_NEAR(e.x, 15, 0.01);

  // A drag that starts on the fire button turns nothing.
  engine::InputScript::Drag({640, 400}, {1000, 400}, 8);
  world.Step(12);
  EXPECT_NEAR(look->yaw(), 52.5f, 0.01);

  // Two fingers turn nothing.
  engine::InputScript::TouchDown(0, {100, 100});
  engine::InputScript::TouchDown(1, {100, 300});
  world.Step();
  // Both fingers move 500 px to the right. A single finger doing so would turn the view by 500 /
  // 1280 * 90, about 35 degrees.
  engine::InputScript::TouchMove(0, {600, 100});
  engine::InputScript::TouchMove(1, {600, 300});
  world.Step();
  engine::InputScript::TouchUp(0);
  engine::InputScript::TouchUp(1);
  world.Step(2);
  EXPECT_NEAR(look->yaw(), 52.5f, 0.01);

  // Left arrow for half a second: 30 degrees back; the pitch stops at its limit.
  engine::InputScript::KeyDown(engine::KeyCode::LeftArrow);
  engine::InputScript::KeyDown(engine::KeyCode::DownArrow);
  world.Step();
  // Read after the first frame with the key down, so the 32 frames that follow are worth 32 * 60 /
  // 64 = 30 degrees.
  float yawAtDown = look->yaw();
  world.Step(32);
  engine::InputScript::KeyUp(engine::KeyCode::LeftArrow);
  engine::InputScript::KeyUp(engine::KeyCode::DownArrow);
  world.Step(2);
  // The frame in which the key is released may or may not still turn. The tolerance of one frame's
  // 0.94 degrees around 30.94 accepts both.
  EXPECT_NEAR(yawAtDown - look->yaw(), 30 + 60.0f / 64, 60.0f / 64 + 0.01f);
  EXPECT_EQ(look->pitch(), AcceleroGyro::kMaxPitch);
}

}  // namespace
