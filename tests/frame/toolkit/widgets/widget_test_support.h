// Shared set-up of the widget tests: a headless world with exact 1/16 s frames, an
// orthographic main camera that maps one world unit to one screen pixel with the world
// origin mid-screen, and helpers for buttons with box colliders and scripted taps.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_script.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "toolkit/real_time.h"
#include "toolkit/widgets/ui_window.h"

namespace widgets_test {

// 1/16 s keeps real time exact in float: frame n of a world ends at n / 16 s.
constexpr double kFrame = 1.0 / 16.0;

inline engine::testing::WorldOptions ExactFrames() {
  engine::testing::WorldOptions options;
  options.frameDelta = kFrame;
  return options;
}

class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() : world(ExactFrames()) {}

  void SetUp() override {
    engine::SceneObject* cam = world.Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition(engine::Vector3(0, 0, -10));
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 400;  // 800 pixels high: one unit per pixel
    RealTime::time();                // the clock exists from the first frame on
    world.Step();
  }

  void TearDown() override { engine::Time::SetTimeScale(1); }

  // An object with a 100 x 100 box collider at a world point.
  engine::SceneObject* Boxed(const std::string& name, engine::Vector2 at,
                             engine::Transform* parent = nullptr) {
    engine::SceneObject* o = world.Create(name, parent);
    o->transform().SetPosition(engine::Vector3(at.x, at.y, 0));
    o->AddComponent<engine::BoxCollider2D>()->size = engine::Vector2(100, 100);
    return o;
  }

  static engine::Vector2 ScreenOf(engine::Vector2 world) {
    return engine::Vector2(world.x + 640, world.y + 400);
  }

  // A tap at a world point: down in the next frame, recognized at the lift in the one
  // after. Returns once the lift has been handled.
  void TapWorld(engine::Vector2 at) {
    engine::InputScript::Tap(ScreenOf(at));
    world.Step(2);
  }

  // Steps until RealTime has advanced by at least this many seconds.
  void StepReal(float seconds) {
    const float until = RealTime::time() + seconds;
    while (RealTime::time() < until) world.Step();
  }

  engine::testing::World world;
  engine::Camera* camera = nullptr;
};

}  // namespace widgets_test
