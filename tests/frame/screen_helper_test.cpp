/*
 * Checks how ScreenHelper sorts the display into aspect ratios and resolution classes. Tests set
 * the screen size, place cameras in the fixture's world and ask the static queries. The aspect
 * comes from the camera tagged MainCamera, or from the screen when no camera has that tag.
 */
#include "frame/screen_helper.h"

#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"

namespace {

using World = engine::testing::World;

// gtest builds a new fixture for each test, so each one starts with its own world.
class ScreenHelperTest : public ::testing::Test {
 protected:
  engine::Camera* AddCamera(const char* tag) {
    engine::SceneObject* object = world.Create("Camera");
    object->tag = tag;
    return object->AddComponent<engine::Camera>();
  }

  World world;
};

TEST_F(ScreenHelperTest, ClassifiesTheMainCameraAndTheScreen) {
  AddCamera("MainCamera");
  struct Case {
    int width, height;
    ScreenHelper::AspectRatio aspect;
    bool is19over9;
    ScreenHelper::ScreenResolution resolution;
  };
  // The last two rows pin the limits: 1399 / 700 is 1.9986 and fails the 19:9 check, while 1400 /
  // 700 is exactly 2.0 and passes. The same single pixel of width turns Xga into Retina.
  const Case cases[] = {
      {1024, 768, ScreenHelper::_4_over_3, false, ScreenHelper::Xga},       // 1.333
      {1500, 1000, ScreenHelper::_16_over_9, false, ScreenHelper::Retina},  // exactly 1.5
      {1920, 1080, ScreenHelper::_16_over_9, false, ScreenHelper::Retina},  // 1.778
      {2000, 1000, ScreenHelper::_16_over_9, true, ScreenHelper::Retina},   // exactly 2.0
      {2340, 1080, ScreenHelper::_16_over_9, true, ScreenHelper::Retina},   // wider than 19:9
      {1399, 700, ScreenHelper::_16_over_9, false, ScreenHelper::Xga},      // just below 2.0
      {1400, 700, ScreenHelper::_16_over_9, true, ScreenHelper::Retina},
  };
  for (const Case& c : cases) {
    engine::Screen::SetResolution(c.width, c.height);
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(ScreenHelper::GetAspectRatio(), c.aspect);
    EXPECT_EQ(ScreenHelper::Is_19_over_9(), c.is19over9);
    EXPECT_EQ(ScreenHelper::GetScreenResolution(), c.resolution);
  }
}

TEST_F(ScreenHelperTest, ReadsTheMainCameraElseTheScreen) {
  engine::Screen::SetResolution(2000, 1000);
  engine::Camera* other = AddCamera("Untagged");
  other->rect = engine::Rect(0, 0, 0.5f, 1);  // aspect 1.0, but not the main camera
  EXPECT_EQ(ScreenHelper::GetAspectRatio(), ScreenHelper::_16_over_9);
  EXPECT_TRUE(ScreenHelper::Is_19_over_9());

  // Same half-width view as the other camera, now with the tag that counts: 2000 * 0.5 / 1000 =
  // 1.0 replaces the screen's 2.0 and falls into _4_over_3.
  engine::Camera* main = AddCamera("MainCamera");
  main->rect = engine::Rect(0, 0, 0.5f, 1);
  EXPECT_EQ(ScreenHelper::GetAspectRatio(), ScreenHelper::_4_over_3);
  EXPECT_FALSE(ScreenHelper::Is_19_over_9());
}

}  // namespace
