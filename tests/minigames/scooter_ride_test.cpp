// The scooter ride: drags scroll the layers in parallax, the hint panel comes and goes with
// idle time, and the end starts the snowball and asks the snowball host for the next scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/input/input_script.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/time/time.h"
#include "minigames/scooter/scooter_ride.h"
#include "tests/support/world_frames.h"
#include "toolkit/gestures/hold_drag_recognizer.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using input = engine::InputScript;

// Drives two ride components, dragScreen and dragScreenUsu, with scripted touches in a world of
// fixed frames. Ride() and Push() each build layers, scooter, log and hint panel under the shared
// fixture members, then activate the component and step once. The tests move fingers frame by
// frame and read layer positions, hint opacity and captured log lines. Most checks depend on
// elapsed time, and the frame of 1/64 s is exact in binary, so 64 of them add up to one second
// without rounding.
constexpr double kFrame = 1.0 / 64.0;

// Stands in for the snowball host: counts the next-scene requests it gets by name.
class FakeSnowHost : public engine::Behaviour {
 public:
  void LoadNextScene() { ++calls; }
  int calls = 0;
};

class ScooterRideTest : public ::testing::Test {
 protected:
  ScooterRideTest() : world(test_support::FramesOf(kFrame)) {
    static bool registered = [] {
      RegisterAllTypes(engine::TypeRegistry::Global());
      return true;
    }();
    (void)registered;
  }
  // The time scale is global and one test sets it to 0; without this the tests after it would run
  // with time stopped.
  ~ScooterRideTest() override { engine::Time::SetTimeScale(1); }

  // Three layers at x 0, two wheels, the scooter at x -300 and the log on the last layer
  // at x 500; the ride ends within 150 of the log.
  dragScreen* Ride() {
    SceneObject* root = world.Create("Ride");
    // Inactive while the references are filled in, so the ride starts with all its layers, wheels
    // and objects in place.
    root->SetActive(false);
    auto* ride = root->AddComponent<dragScreen>();
    for (int i = 0; i < 3; ++i) {
      layers.push_back(world.Create("Layer" + std::to_string(i)));
      ride->layers.emplace_back(layers.back());
    }
    scooter = world.Create("Scooter");
    scooter->transform().SetPosition(Vector3(-300, 0, 0));
    for (int i = 0; i < 2; ++i) {
      wheels.push_back(world.Create("Wheel" + std::to_string(i), &scooter->transform()));
      ride->wheel.emplace_back(wheels.back());
    }
    // As a child of the last layer, the log comes closer as that layer scrolls left. With the
    // layer at -650 the log stands at -150, which is 150 from the scooter at -300.
    log = world.Create("Log", &layers[2]->transform());
    log->transform().SetLocalPosition(Vector3(500, 0, 0));
    panel = world.Create("Hint");
    hint = panel->AddComponent<SpriteStripRenderer>();
    // The hint starts hidden both ways, inactive and transparent, so the test can watch it being
    // activated and faded in.
    hint->tint.a = 0;
    panel->SetActive(false);
    snowBall = world.Create("SnowBall")->AddComponent<engine::Animator>();
    snowBall->SetEnabled(false);
    ride->motoretta = scooter;
    ride->tronco = log;
    ride->panelObj = panel;
    ride->snowBall = snowBall;
    ride->distanceScooter = 150;
    ride->dragSpeed = 120;
    root->SetActive(true);
    world.Step();
    return ride;
  }
  // A finger held past the recognizer's 0.1 s, then moved by dx each frame.
  void Drag(float dx, int frames) {
    Vector2 at(900, 400);
    input::TouchDown(0, at);
    // Ten frames are about 0.16 s, past the 0.1 s hold. Moving sooner would not count as a held
    // drag.
    world.Step(10);
    for (int i = 0; i < frames; ++i) {
      at.x += dx;
      input::TouchMove(0, at);
      world.Step();
    }
    input::TouchUp(0);
    world.Step();
  }
  std::vector<float> LayerXs() const {
    std::vector<float> xs;
    for (SceneObject* l : layers) xs.push_back(l->transform().position().x);
    return xs;
  }

  engine::testing::World world;
  engine::LogCapture capture;
  std::vector<SceneObject*> layers, wheels;
  SceneObject *scooter = nullptr, *log = nullptr, *panel = nullptr;
  SpriteStripRenderer* hint = nullptr;
  engine::Animator* snowBall = nullptr;
};

TEST_F(ScooterRideTest, OnlyMovesAboveFivePixelsAFrameMoveTheLayersInParallaxWithinTheirRange) {
  dragScreen* ride = Ride();
  Drag(-5, 20);
  // Exactly 5 is still below the threshold, which a move has to exceed.
  EXPECT_EQ(LayerXs(), (std::vector<float>{0, 0, 0})) << "5 px a frame moves nothing";
  EXPECT_EQ(ride->currentSpeed, 0);
  EXPECT_EQ(wheels[0]->transform().localEulerAngles().z, 0);

  // 6 px a frame: full speed, the last layer three times as fast as the first.
  Drag(-6, 4);
  EXPECT_EQ(ride->direction, -1);
  std::vector<float> xs = LayerXs();
  // Has to hold before the ratios below, which divide by xs[2].
  ASSERT_LT(xs[2], 0);
  // Layer i moves (i + 1) / 3 as far as the last one. Comparing ratios keeps the check independent
  // of speed and frame count.
  EXPECT_NEAR(xs[0] / xs[2], 1.0f / 3, 1e-3);
  EXPECT_NEAR(xs[1] / xs[2], 2.0f / 3, 1e-3);
  EXPECT_NE(wheels[0]->transform().localEulerAngles().z, 0) << "the wheels turn";
  EXPECT_GT(ride->currentSpeed, 0);
  world.StepSeconds(1.0);
  EXPECT_EQ(ride->currentSpeed, 0) << "stopped within 1 s of the last move";
  xs = LayerXs();
  world.StepSeconds(0.5);
  EXPECT_EQ(LayerXs(), xs);

  // A drag to the right runs into maxDragX at 0 and stays there.
  for (int i = 0; i < 3; ++i) Drag(30, 30);
  // Exact equality works because the position is clamped to the limit, not merely brought near it.
  EXPECT_EQ(LayerXs(), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(ride->direction, 1);

  // Time stopped (a popup): nothing moves, not even the coasting.
  Drag(-30, 3);
  // Set right after a drag, while the layers would still be coasting. World steps go on at scale
  // 0, so a ride that ignored the scale would show up here.
  engine::Time::SetTimeScale(0);
  xs = LayerXs();
  world.Step(30);
  EXPECT_EQ(LayerXs(), xs);
}

TEST_F(ScooterRideTest, HintShowsTwoSecondsInAndAfterSevenIdleSecondsAndHidesAtADrag) {
  Ride();
  // The checks bracket the 2 s delay, at about 1.8 s and 2.2 s, and the next 1.2 s leave time for
  // the fade-in.
  world.StepSeconds(1.8);
  EXPECT_FALSE(panel->activeSelf());
  world.StepSeconds(0.4);
  EXPECT_TRUE(panel->activeSelf()) << "shown 2 s after the start";
  world.StepSeconds(1.2);
  EXPECT_FLOAT_EQ(hint->tint.a, 1);

  Drag(-10, 3);
  world.StepSeconds(0.6);
  EXPECT_FALSE(panel->activeSelf()) << "faded out at the drag";
  EXPECT_FLOAT_EQ(hint->tint.a, 0);
  // With the 0.6 s above, about 6.6 s have passed since the finger was lifted; the next 1.2 s
  // carry it past 7.
  world.StepSeconds(6.0);
  EXPECT_FALSE(panel->activeSelf()) << "not yet 7 s since the drag";
  world.StepSeconds(1.2);
  EXPECT_TRUE(panel->activeSelf());
  world.StepSeconds(1.2);
  EXPECT_FLOAT_EQ(hint->tint.a, 1);
  world.StepSeconds(5);
  EXPECT_FLOAT_EQ(hint->tint.a, 1) << "stays shown";
}

TEST_F(ScooterRideTest, TheEndFiresOnceAndWithoutAHostLogsIt) {
  dragScreen* ride = Ride();
  // The log is 800 from the scooter; the ride ends when the last layer is below -650,
  // which the range allows only to -400: widen it.
  ride->minDragX = -1000;
  Vector2 at(900, 400);
  input::TouchDown(0, at);
  world.Step(10);
  // One unbroken drag of 30 px a frame. The cap of 600 frames, about 9.4 s, ends the loop if the
  // ride never finishes.
  for (int i = 0; i < 600 && !ride->endReached; ++i) {
    at.x -= 30;
    input::TouchMove(0, at);
    world.Step();
  }
  input::TouchUp(0);
  ASSERT_TRUE(ride->endReached);
  // The request follows about 1.5 s after the end. The drag below uses up some of that time, so
  // the wait is measured from this moment and not from the last step.
  const float endedAt = engine::Time::time();
  EXPECT_TRUE(snowBall->enabled());
  std::vector<float> xs = LayerXs();
  Drag(-30, 10);
  EXPECT_EQ(LayerXs(), xs) << "drags change nothing after the end";
  while (engine::Time::time() - endedAt < 1.4f) world.Step();
  EXPECT_FALSE(capture.Contains("No Minigame03Manager found"));
  world.StepSeconds(0.2);
  EXPECT_TRUE(capture.Contains("No Minigame03Manager found"));
  // Leaves time for a repeated request to show up before the messages are counted.
  world.StepSeconds(3);
  int errors = 0;
  for (const engine::LogLine& line : capture.Lines())
    errors += line.message.find("No Minigame03Manager found") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

TEST_F(ScooterRideTest, TheEndAsksTheSnowballHostByNameOnce) {
  engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  // Registering the fake under a name that is already taken would clash with the real host, so the
  // test gives way to it.
  if (registry.Find("Minigame03Manager")) GTEST_SKIP() << "the real host is registered";
  static bool fake = [&] {
    // The ride knows its host by the type name and the method name, so both strings must match
    // what it looks up.
    registry.Component<FakeSnowHost, engine::Behaviour>("Minigame03Manager")
        .Method("LoadNextScene", &FakeSnowHost::LoadNextScene);
    return true;
  }();
  (void)fake;
  auto* host = world.CreateWith<FakeSnowHost>("Host");
  dragScreen* ride = Ride();
  // The log is 800 from the scooter, well inside 10000, so no drag is needed to reach the end.
  ride->distanceScooter = 10000;  // ends at the first frame
  world.Step();
  ASSERT_TRUE(ride->endReached);
  world.StepSeconds(1.6);
  EXPECT_EQ(host->calls, 1);
  EXPECT_FALSE(capture.Contains("No Minigame03Manager found"));
}

TEST_F(ScooterRideTest, ADestroyedRideLeavesNoRecognizerBehind) {
  dragScreen* ride = Ride();
  // A weak pointer, so that the test does not keep the recognizer alive itself. The lock() below
  // lasts for its own statement and leaves no owner behind.
  std::weak_ptr<HoldDragRecognizer> recognizer = ride->dragRecognizer;
  ASSERT_TRUE(engine::GestureDispatcher::IsRegistered(recognizer.lock().get()));
  engine::Destroy(&ride->sceneObject());
  world.Step();
  EXPECT_TRUE(recognizer.expired());
  // A recognizer still registered would now act on a destroyed ride.
  Drag(-30, 5);  // nothing left to reach
}

// The variant: three layers with 2D bodies, the component's own body moving at (30, 0).
class ScooterPushTest : public ScooterRideTest {
 protected:
  dragScreenUsu* Push() {
    SceneObject* root = world.Create("Push");
    root->SetActive(false);
    auto* ride = root->AddComponent<dragScreenUsu>();
    auto* own = root->AddComponent<engine::Rigidbody2D>();
    own->SetBodyType(engine::RigidbodyType2D::Kinematic);
    root->AddComponent<engine::BoxCollider2D>();
    for (int i = 0; i < 3; ++i) {
      layers.push_back(world.Create("Layer" + std::to_string(i)));
      layers.back()->transform().SetPosition(Vector3(-100, 50, 0));
      layers.back()->AddComponent<engine::BoxCollider2D>();
      auto* body = layers.back()->AddComponent<engine::Rigidbody2D>();
      // Without gravity the layers keep their height, and what moves them is the drag and the
      // velocity they are given.
      body->SetGravityScale(0);
      ride->layers.emplace_back(layers.back());
    }
    panel = world.Create("Hint");
    hint = panel->AddComponent<SpriteStripRenderer>();
    ride->panelObj = panel;
    scooter = world.Create("Scooter");
    log = world.Create("Log");
    // Far beyond distanceScooter, and not a child of a layer here, so the end cannot start until a
    // test moves the log.
    log->transform().SetPosition(Vector3(5000, 0, 0));
    ride->motoretta = scooter;
    ride->tronco = log;
    ride->distanceScooter = 100;
    ride->dragSpeed = 10;
    ride->speed = 1000;
    root->SetActive(true);
    // Set after activation; the layers are expected to take over this velocity.
    own->SetVelocity(Vector2(30, 0));
    world.Step();
    return ride;
  }
};

TEST_F(ScooterPushTest, AMoveOfMoreThanTenPixelsRemovesTheHintForGoodAndTwoFingersMoveNothing) {
  dragScreenUsu* ride = Push();
  // Turns false once the panel is destroyed, which the raw pointer in the fixture could not show.
  engine::Ref<SceneObject> panelRef(panel);
  input::TouchDown(0, {600, 400});
  world.Step();
  input::TouchMove(0, {592, 400});  // 8 px: the hint stays
  world.Step();
  EXPECT_TRUE(ride->panel);
  // The sign is opposite to the drag: 60 for a move to the left, -60 for one to the right.
  EXPECT_EQ(ride->valueForce, 60);
  // Layer i moves toward x + d x 10 x (i + 1) / 10, i.e. -8 x (i + 1).
  EXPECT_NEAR(layers[0]->transform().position().x, -108, 1.5);
  // From -100 the first layer goes 8 px left and the third 24. The tolerance absorbs the drift
  // from the velocity, 30 / 64 or about 0.5 a frame.
  EXPECT_NEAR(layers[2]->transform().position().x, -124, 1.5);
  EXPECT_NEAR(layers[1]->GetComponent<engine::Rigidbody2D>()->velocity().x, 30, 1)
      << "the layers take the component's own velocity";
  // From 592 to 612 is 20 px, above the limit of 10 that the 8 px move stayed under.
  input::TouchMove(0, {612, 400});  // 20 px right
  world.Step();
  EXPECT_FALSE(ride->panel);
  EXPECT_EQ(ride->valueForce, -60);
  input::TouchUp(0);
  world.Step();

  input::TouchDown(0, {300, 300});
  input::TouchDown(1, {300, 500});
  world.Step();
  std::vector<float> xs = LayerXs();
  // Were one finger enough here, the layers would jump by 100, 200 and 300 px.
  input::TouchMove(0, {400, 300});
  input::TouchMove(1, {400, 500});
  world.Step();
  // The bodies drift with their velocity; no layer jumps by the 100 px drag.
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(LayerXs()[i], xs[i], 2);
  input::TouchUp(0);
  input::TouchUp(1);
  world.Step();

  // The fade takes 100 x 0.1 s = 10 s. After 9 s the panel still exists but is nearly transparent,
  // and 2.5 s more take it past the end.
  world.StepSeconds(9);
  EXPECT_TRUE(panelRef);
  EXPECT_LT(hint->tint.a, 0.2f);
  world.StepSeconds(2.5);
  EXPECT_FALSE(panelRef) << "removed after 100 steps of 0.1 s";
}

TEST_F(ScooterPushTest, CloseToTheLogTheEndStartsOnceAndInputStops) {
  dragScreenUsu* ride = Push();
  // Now 50 from the scooter at 0, inside the distance of 100. Moved after Push(), so that the end
  // starts during the drag and not during setup.
  log->transform().SetPosition(Vector3(50, 0, 0));
  input::TouchDown(0, {600, 400});
  world.Step();
  input::TouchMove(0, {580, 400});
  world.Step();
  ASSERT_TRUE(ride->endReached);
  // Another 80 px to the left, which would shift the layers by 80, 160 and 240 if input were still
  // followed.
  input::TouchMove(0, {500, 400});
  std::vector<float> xs = LayerXs();
  world.Step();
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(LayerXs()[i], xs[i], 2);
  input::TouchUp(0);
  // Longer than the 1.5 s or so between the end and its request, so a second request from another
  // layer would have been logged too.
  world.StepSeconds(2);
  int errors = 0;
  for (const engine::LogLine& line : capture.Lines())
    errors += line.message.find("No Minigame03Manager found") != std::string::npos;
  EXPECT_EQ(errors, 1) << "three layers within reach, one end";
}

}  // namespace
