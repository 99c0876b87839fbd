// Pixel tests: overlay canvases drawn by the render pass on the offscreen GL device.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/gl_device.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/render/gl_test_support.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine {
namespace {

using World = engine::testing::World;
using render_test::Near;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

constexpr int kSize = 64;
constexpr Color32 kRed(255, 0, 0, 255);
constexpr Color32 kGreen(0, 255, 0, 255);
constexpr Color32 kBlue(0, 0, 255, 255);
constexpr Color32 kWhite(255, 255, 255, 255);

class UiGlTest : public ::testing::Test {
 protected:
  UiGlTest() : world(render_test::ScreenOf(kSize, kSize)) {
    device = render_test::StartGlScene(world, kSize, kSize).device;
    canvas = MakeCanvas(world);
  }
  ui::Image* AddImage(const std::string& name, Transform& parent, Vector2 size, Vector2 at,
                      Color color) {
    auto* image = MakeRect(world, name, parent, size, at)->sceneObject().AddComponent<ui::Image>();
    image->color = color;
    return image;
  }
  Color32 Pixel(int x, int y) { return device->ReadPixels()->GetPixel(x, y); }

  World world;
  GlDevice* device = nullptr;
  ui::Canvas* canvas = nullptr;
};

TEST_F(UiGlTest, ImageDrawsOverTheCameraInScreenPixels) {
  ASSERT_TRUE(device);
  // 16 x 16 pixels whose bottom-left corner is at pixel (8, 40).
  ui::Image* image = AddImage("red", canvas->transform(), {16, 16}, {0, 0}, Color::red());
  image->rectTransform()->SetAnchorMin({0, 0});
  image->rectTransform()->SetAnchorMax({0, 0});
  image->rectTransform()->SetPivot({0, 0});
  image->rectTransform()->SetAnchoredPosition({8, 40});
  world.Step();
  EXPECT_TRUE(Near(Pixel(9, 41), kRed));
  EXPECT_TRUE(Near(Pixel(22, 54), kRed));
  EXPECT_TRUE(Near(Pixel(6, 41), kBlue));
  EXPECT_TRUE(Near(Pixel(9, 58), kBlue));
  EXPECT_TRUE(Near(Pixel(32, 20), kBlue));
}

TEST_F(UiGlTest, ChildrenDrawOverParentsAndNegativeScaleMirrors) {
  ASSERT_TRUE(device);
  // A white panel over the whole screen, and a group mirrored in x at the centre whose
  // child sits 16 pixels to the right of it in local space: it shows on the left.
  AddImage("panel", canvas->transform(), {64, 64}, {0, 0}, Color::white());
  ui::RectTransform* group = MakeRect(world, "group", canvas->transform(), {64, 64});
  group->transform().SetLocalScale({-1, 1, 1});
  AddImage("marker", group->transform(), {8, 8}, {16, 0}, Color::green());
  world.Step();
  EXPECT_TRUE(Near(Pixel(32 - 16, 32), kGreen));  // mirrored place
  EXPECT_TRUE(Near(Pixel(32 + 16, 32), kWhite));  // where it would be unmirrored
  EXPECT_TRUE(Near(Pixel(4, 4), kWhite));         // the panel covers the camera's clear
}

TEST_F(UiGlTest, HigherSortingOrderDrawsOnTopAndTextShows) {
  ASSERT_TRUE(device);
  ui::Canvas* top = MakeCanvas(world, "Top");
  top->sortingOrder = 1;
  AddImage("over", top->transform(), {20, 20}, {0, 0}, Color::green());
  AddImage("under", canvas->transform(), {40, 40}, {0, 0}, Color::red());
  ui::RectTransform* labelRect = MakeRect(world, "label", canvas->transform(), {64, 20}, {0, -22});
  auto* label = labelRect->sceneObject().AddComponent<ui::Text>();
  label->text = "HH";
  label->fontSize = 16;
  label->color = Color::white();
  label->alignment = ui::TextAnchor::MiddleCenter;
  world.Step(3);
  EXPECT_TRUE(Near(Pixel(32, 32), kGreen));
  EXPECT_TRUE(Near(Pixel(32 - 15, 32), kRed));
  // The label's white glyphs light some pixels in its band (the red image's lower rows
  // reach into it too, so only white counts).
  int lit = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < kSize; ++x) {
      Color32 p = Pixel(x, y);
      lit += p.r > 128 && p.g > 128 && p.b > 128 ? 1 : 0;
    }
  EXPECT_GT(lit, 10);
  EXPECT_LT(lit, 64 * 20 / 2);
}

}  // namespace
}  // namespace engine
