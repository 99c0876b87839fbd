#include "toolkit/masks/test_mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "toolkit/real_time.h"

using engine::GestureDispatcher;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using World = engine::testing::World;

namespace {

// The default 1280 x 800 screen with one world unit per pixel, the world origin at the
// screen's centre.
class TestMaskTest : public ::testing::Test {
 protected:
  TestMaskTest() {
    engine::Input::Reset();
    RealTime::time();
    engine::SceneObject* eye = world.Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform().SetPosition({0, 0, -10});
    eye->AddComponent<engine::Camera>()->orthographicSize = 400;

    engine::SceneObject* glass = world.Create("glass");
    glass->transform().SetPosition({100, 0, 0});
    area = glass->AddComponent<engine::BoxCollider2D>();
    area->size = Vector2(200, 100);  // x 0..200, y -50..50
    mask = world.CreateWith<WritableMaskRenderer2>("fog");
    mask->createEmpty = false;
    tester = world.CreateWith<TestMask>("tester");
    tester->colliderToCheck = area;
    tester->mask = mask;
    world.Step();
    // Each wipe logs its point as a debug line; these tests count them.
    engine::Log::SetFilter(engine::LogType::Debug);
  }

  // One frame with the finger at a world point.
  void Finger(TouchPhase phase, Vector2 world_point) {
    world.Step();
    Touch t;
    t.position = world_point + Vector2(640, 400);
    t.phase = phase;
    GestureDispatcher::Instance()->ProcessTouches({t});
  }
  int Wipes() const {
    int n = 0;
    for (const engine::LogLine& line : log.Lines())
      if (line.context.find("tester") != std::string::npos) ++n;
    return n;
  }

  engine::LogCapture log;
  World world;
  engine::BoxCollider2D* area = nullptr;
  WritableMaskRenderer2* mask = nullptr;
  TestMask* tester = nullptr;
};

TEST_F(TestMaskTest, WipesWhereTheHeldFingerDragsInsideTheArea) {
  Finger(TouchPhase::Began, {50, 25});
  EXPECT_FLOAT_EQ(tester->dragStartPoint.x, 50);
  EXPECT_FLOAT_EQ(tester->dragStartPoint.y, 25);
  EXPECT_EQ(Wipes(), 0);
  world.StepSeconds(0.15);  // the hold time: the drag is recognized where the finger is
  EXPECT_TRUE(log.Contains("0.25-0.25"));
  Finger(TouchPhase::Moved, {300, 0});  // outside the area
  Finger(TouchPhase::Moved, {150, -25});
  EXPECT_TRUE(log.Contains("0.75-0.75"));
  Finger(TouchPhase::Ended, {150, -25});
  EXPECT_EQ(Wipes(), 2);
  world.Step(3);
  // Mask y counts from the top: the first wipe is in the upper left quarter.
  EXPECT_EQ(mask->maskTexture->GetPixel32(64, 64).a, 0);
  EXPECT_EQ(mask->maskTexture->GetPixel32(192, 192).a, 0);
  EXPECT_EQ(mask->maskTexture->GetPixel32(64, 192).a, 255);
}

TEST_F(TestMaskTest, WipesLogNothingAtTheDefaultFilter) {
  engine::Log::SetFilter(engine::LogType::Log);
  Finger(TouchPhase::Began, {50, 25});
  world.StepSeconds(0.15);
  Finger(TouchPhase::Moved, {150, -25});
  Finger(TouchPhase::Ended, {150, -25});
  world.Step(3);
  EXPECT_EQ(mask->maskTexture->GetPixel32(192, 192).a, 0);  // it did wipe
  EXPECT_EQ(Wipes(), 0);
}

TEST_F(TestMaskTest, StopsListeningWhenDestroyed) {
  std::weak_ptr<HoldDragRecognizer> recognizer = tester->dragRecognizer;
  ASSERT_TRUE(GestureDispatcher::IsRegistered(recognizer.lock().get()));
  engine::Destroy(&tester->sceneObject());
  world.Step();
  EXPECT_TRUE(recognizer.expired());
  EXPECT_EQ(GestureDispatcher::Instance()->recognizerCount(), 0);
}

}  // namespace
