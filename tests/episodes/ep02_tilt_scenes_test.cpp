// The two tilt scenes of episode 2: how each reads the device (a table of scripted
// sensors), the room's gravity and hint, the collision yell, the cart's hint and its end.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "episodes/episode02/ep02_scene02_manager.h"
#include "episodes/episode02/ep02_scene03_manager.h"
#include "frame/audio/audio_item.h"
#include "toolkit/sprites/sprite_animator.h"
#include "tests/episodes/episode02_fixture.h"

namespace {

using engine::Input;
using engine::InputScript;
using engine::KeyCode;
using engine::LogCapture;
using engine::LogType;
using engine::Physics2D;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

class TiltScenesTest : public ep02_test::SceneTest {
 protected:
  // Declares the sensors of a row and gives them their readings; before the first frame.
  void Sensors(bool accelerometer, Vector3 acceleration, bool gyroscope, Vector3 gravity) {
    Input::DeclareSensors(accelerometer, gyroscope);
    if (accelerometer) InputScript::SetAcceleration(acceleration);
    if (gyroscope) Input::gyro().gravity = gravity;
  }
  static bool ShowsHint(SceneObject* hint) {
    return hint->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Show");
  }
};

struct ModeRow {
  const char* name;
  bool accelerometer;
  Vector3 acceleration;
  bool gyroscope;
  Vector3 gyroGravity;
  InputMode mode;
  std::vector<const char*> logs;  // the room's input-choice lines, in order
  Vector2 roomGravity;            // after the first frames (keyboard: both arrows held 0.5 s)
  float cartForce;                // keyboard: after one press of the right arrow
};

const ModeRow kModes[] = {
    {"no sensors: the arrow keys", false, {}, false, {}, InputMode::Keyboard,
     {"Gyroscope is support: False", "Accellerometer is support: False",
      "Enable Keyboard input"},
     // Both held: the right arrow wins, 50 degrees clockwise from straight down.
     Vector2(-9.81f * std::sin(50 * 3.14159265f / 180), -9.81f * std::cos(50 * 3.14159265f / 180)),
     0.2f},
    {"an accelerometer", true, Vector3(0.6f, -0.8f, 0), false, {}, InputMode::Accellerometer,
     {"Gyroscope is support: False", "Accellerometer is support: True", "Enable Accellerometer"},
     Vector2(5.88f, -7.84f), 1.0f},  // x 0.6 times 3 steers at full force
    {"a weak accelerometer tilt", true, Vector3(0.1f, -0.5f, 0), false, {},
     InputMode::Accellerometer,
     {"Accellerometer is support: True"},
     Vector2(9.8f * 0.1f / std::sqrt(0.26f), -9.8f * 0.5f / std::sqrt(0.26f)), 0.3f},
    {"a gyroscope, chosen first", true, Vector3(0.6f, -0.8f, 0), true, Vector3(0.3f, -0.95f, 0),
     InputMode::Gyroscope, {"Gyroscope is support: True", "Enable Gyroscope"},
     Vector2(2.94f, -9.31f), 0.75f},  // 0.3 / 0.4
};

TEST_F(TiltScenesTest, EachSceneReadsTheDeviceItHasFromTheStart) {
  for (const ModeRow& row : kModes) {
    SCOPED_TRACE(row.name);
    // The room.
    NewWorld();
    Sensors(row.accelerometer, row.acceleration, row.gyroscope, row.gyroGravity);
    LogCapture log;
    SceneObject* room = Place("InteractiveEpisode02Package", "Ep02_Scene02");
    ASSERT_NE(room, nullptr);
    if (row.mode == InputMode::Keyboard) {
      InputScript::KeyDown(KeyCode::LeftArrow);
      InputScript::KeyDown(KeyCode::RightArrow);
    }
    world->Step(30);  // the keys are down from the first frame: 0.5 s
    auto* manager = room->GetComponent<Ep02_Scene02_Manager>();
    EXPECT_EQ(manager->inputModeForTests(), row.mode);
    size_t next = 0;
    for (const auto& line : log.Lines())
      if (next < row.logs.size() && line.message == row.logs[next]) ++next;
    EXPECT_EQ(next, row.logs.size()) << "the input-choice lines, in order";
    EXPECT_EQ(Input::gyro().enabled, row.mode == InputMode::Gyroscope);
    EXPECT_NEAR(Physics2D::gravity().x, row.roomGravity.x, 0.05f);
    EXPECT_NEAR(Physics2D::gravity().y, row.roomGravity.y, 0.05f);
    // Both friends move at the tilt's velocity, set every frame.
    for (const char* name : {"03_zibbo", "02_kelowisp"}) {
      Vector2 v = SceneObject::Find(name)->GetComponent<engine::Rigidbody2D>()->velocity();
      EXPECT_NEAR(v.x, Physics2D::gravity().x * 24, 0.5f) << name;
      EXPECT_NEAR(v.y, Physics2D::gravity().y * 24, 0.5f) << name;
    }
    engine::Destroy(room);
    world->Step();
    EXPECT_EQ(Physics2D::gravity(), Physics2D::kDefaultGravity) << "put back when the room goes";

    // The cart.
    NewWorld();
    Sensors(row.accelerometer, row.acceleration, row.gyroscope, row.gyroGravity);
    SceneObject* run = Place("InteractiveEpisode02Package", "Ep02_Scene03");
    ASSERT_NE(run, nullptr);
    world->Step(2);
    if (row.mode == InputMode::Keyboard) {
      InputScript::KeyPress(KeyCode::RightArrow);
      world->Step(10);  // a press counts once; the value stays after the release
    }
    auto* cart = SceneObject::Find("Carrello")->GetComponent<TestRun>();
    EXPECT_EQ(cart->inputModeForTests(), row.mode);
    EXPECT_NEAR(cart->xForce(), row.cartForce, 1e-4);
    engine::Destroy(run);
    world->Step();
    EXPECT_EQ(Physics2D::gravity(), Physics2D::kDefaultGravity) << "put back when the run goes";
  }
}

TEST_F(TiltScenesTest, TheRoomShowsItsHintAfterTenSecondsWithoutATilt) {
  SceneObject* room = Place("InteractiveEpisode02Package", "Ep02_Scene02");
  ASSERT_NE(room, nullptr);
  SceneObject* hint = SceneObject::Find("RotationHelp");
  world->Step(int(9.8 * 60));
  EXPECT_FALSE(ShowsHint(hint));
  world->Step(30);
  EXPECT_TRUE(ShowsHint(hint)) << "at rest on the floor, above -90, nothing resets the timer";
  // Without a tilt the friends stay in the room: the scene goes on.
  EXPECT_GT(SceneObject::Find("03_zibbo")->transform().position().y, -90);
}

TEST_F(TiltScenesTest, TheYellSoundsOnHardHitsAtMostEveryTwoSeconds) {
  SceneObject* friendObject = world->Create("Friend");
  friendObject->AddComponent<engine::AudioSource>();
  auto* yell = friendObject->AddComponent<YeeOnCollision>();
  world->Step();
  struct Hit {
    float atSeconds;
    float speed;
    bool yells;
  } hits[] = {
      {3.0f, 3.0f, true},    // hard, and more than 2 s since the start of the clock
      {4.5f, 3.0f, false},   // 1.5 s after the last yell
      {5.5f, 2.0f, false},   // exactly 2 is not hard
      {5.6f, 2.01f, true},   // 2.6 s after the last yell
  };
  for (const Hit& hit : hits) {
    while (engine::Time::time() < hit.atSeconds) world->Step();
    const float before = yell->lastTimeCollision;
    engine::Collision2D collision;
    collision.relativeVelocity = Vector2(0, -hit.speed);
    yell->OnCollisionEnter2D(collision);
    EXPECT_EQ(yell->lastTimeCollision != before, hit.yells) << "at " << hit.atSeconds;
  }
}

TEST_F(TiltScenesTest, TheCartsHintWaitsForItToStandStill) {
  struct Case {
    int presses;
    bool hint;
  } cases[] = {{1, true},    // 0.2 still counts as standing
               {2, false}};  // 0.4 does not
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses);
    NewWorld();
    ASSERT_NE(Place("InteractiveEpisode02Package", "Ep02_Scene03"), nullptr);
    world->Step();
    for (int i = 0; i < c.presses; ++i) {
      InputScript::KeyPress(KeyCode::RightArrow);
      world->Step(3);
    }
    SceneObject* hint = SceneObject::Find("RotationHelp");
    bool shown = false;
    for (int i = 0; i < 6 * 60 && !shown; ++i) {
      world->Step();
      shown = ShowsHint(hint);
    }
    EXPECT_EQ(shown, c.hint);
  }
}

TEST_F(TiltScenesTest, TheEarsTheRunSoundAndTheWheelsFollowTheCartsSpeed) {
  ASSERT_NE(Place("InteractiveEpisode02Package", "Ep02_Scene03"), nullptr);
  world->Step(2);
  auto* body = SceneObject::Find("Carrello")->GetComponent<engine::Rigidbody2D>();
  auto* ears = SceneObject::Find("KeloEars")->GetComponent<SpriteAnimator>();
  auto* run = SceneObject::Find("RunSound")->GetComponent<engine::AudioSource>();
  SceneObject* wheel = SceneObject::Find("wheel");
  EXPECT_EQ(ears->CurrentAnimationName(), "stop");
  for (int i = 0; i < 5; ++i) {
    InputScript::KeyPress(KeyCode::RightArrow);
    world->Step(3);
  }
  // Well past 300 units a second: the speed wavers by a few units from step to step.
  ASSERT_TRUE(world->RunUntil([&] { return body->velocity().x > 400; }, 20 * 60));
  world->Step();
  EXPECT_EQ(ears->CurrentAnimationName(), "run");
  EXPECT_TRUE(run->isPlaying());
  EXPECT_NEAR(run->GetComponent<AudioItem>()->originalAudio, body->velocity().x / 1000, 0.05f);
  // Clockwise while running right.
  const float before = wheel->transform().eulerAngles().z;
  world->Step();
  float turned = wheel->transform().eulerAngles().z - before;
  if (turned > 180) turned -= 360;
  EXPECT_LT(turned, 0);
}

// A cart by hand over the end trigger: with its camera the camera stays behind; without
// one the run still ends (the start logs what is missing).
TEST_F(TiltScenesTest, TheEndTriggerEndsTheRunWithOrWithoutACamera) {
  for (bool withCamera : {true, false}) {
    SCOPED_TRACE(withCamera ? "with a camera" : "without a camera");
    NewWorld();
    LogCapture log;
    SceneObject* track = world->Create("Track");
    SceneObject* end = world->Create("EndTrigger", &track->transform());
    end->tag = "EndOfRun";
    end->AddComponent<engine::BoxCollider2D>()->isTrigger = true;
    SceneObject* cart = world->Create("Carrello", &track->transform());
    cart->AddComponent<engine::Rigidbody2D>()->SetFixedRotation(true);
    cart->AddComponent<engine::BoxCollider2D>();
    SceneObject* shadow = world->Create("23_ombra_caverna_carrello", &cart->transform());
    SceneObject* camera = nullptr;
    if (withCamera) {
      camera = world->Create("Camera", &cart->transform());
      camera->AddComponent<engine::Camera>();
    }
    auto* run = cart->AddComponent<TestRun>();
    world->Step(3);
    EXPECT_TRUE(run->EndOfRun());
    EXPECT_EQ(log.Contains(LogType::Error, "has no camera"), !withCamera);
    EXPECT_EQ(shadow->transform().parent(), &track->transform()) << "left behind";
    if (camera) EXPECT_EQ(camera->transform().parent(), &track->transform());
    world->Step();
    EXPECT_FLOAT_EQ(run->xForce(), 1) << "steers right at full force from then on";
  }
}

}  // namespace
