// Pixel tests: labels drawn through their pane's batched draw call on the offscreen GL
// device, one world unit per pixel with the world origin mid-screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/gl_device.h"
#include "engine/testing/world.h"
#include "tests/engine/render/gl_test_support.h"
#include "toolkit/real_time.h"
#include "toolkit/widgets/ui_batch_draw_call.h"
#include "toolkit/widgets/ui_font_material.h"
#include "toolkit/widgets/ui_label.h"
#include "toolkit/widgets/ui_pane.h"

using engine::Color32;
using engine::render_test::Near;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;
const std::string kBlock = "\u2588";  // a full block: solid coverage to sample
constexpr Color32 kBlue(0, 0, 255, 255);
constexpr Color32 kRed(255, 0, 0, 255);
constexpr Color32 kWhite(255, 255, 255, 255);

class UILabelGlTest : public ::testing::Test {
 protected:
  UILabelGlTest() : world(engine::render_test::ScreenOf(kWidth, kHeight)) {
    UIWidget::ResetForTests();
    UIPane::ResetForTests();
    UIBatchDrawCall::ResetForTests();
    UIFontMaterial::ResetForTests();
    engine::render_test::GlScene scene = engine::render_test::StartGlScene(world, kWidth, kHeight);
    device = scene.device;
    scene.camera->orthographicSize = kHeight / 2.0f;
    RealTime::time();
  }

  UILabel* Label(UIPane* pane, const std::string& text) {
    auto* label = world.Create("label", &pane->transform())->AddComponent<UILabel>();
    label->mOverflow = UILabel::Overflow::ResizeFreely;
    label->SetFontSize(40);
    label->SetText(text);
    return label;
  }
  // Screen pixels count from the bottom left.
  Color32 Pixel(int x, int y) { return device->ReadPixels()->GetPixel(x, y); }

  engine::testing::World world;
  engine::GlDevice* device = nullptr;
};

TEST_F(UILabelGlTest, TaggedColoursAroundACentredPivot) {
  ASSERT_TRUE(device);
  UIPane* pane = world.CreateWith<UIPane>("pane");
  UILabel* label = Label(pane, "[ff0000]" + kBlock + "[-]" + kBlock);
  world.Step(3);
  const int w = label->width();
  ASSERT_GT(w, 20);
  // Two blocks side by side, centred on the origin: red left, white right.
  EXPECT_TRUE(Near(Pixel(kWidth / 2 - w / 4, kHeight / 2), kRed));
  EXPECT_TRUE(Near(Pixel(kWidth / 2 + w / 4, kHeight / 2), kWhite));
  EXPECT_TRUE(Near(Pixel(kWidth / 2 - w / 2 - 4, kHeight / 2), kBlue));
  EXPECT_TRUE(Near(Pixel(kWidth / 2 + w / 2 + 4, kHeight / 2), kBlue));
  // And centred vertically: inside near the top and bottom of the line, not beyond.
  EXPECT_TRUE(Near(Pixel(kWidth / 2 + w / 4, kHeight / 2 + 12), kWhite));
  EXPECT_TRUE(Near(Pixel(kWidth / 2 + w / 4, kHeight / 2 - 12), kWhite));
  EXPECT_TRUE(Near(Pixel(kWidth / 2 + w / 4, kHeight / 2 + 30), kBlue));
}

TEST_F(UILabelGlTest, ASoftClippedPaneAwayFromTheOriginClipsWhereItStands) {
  ASSERT_TRUE(device);
  UIPane* pane = world.CreateWith<UIPane>("pane");
  pane->transform().SetPosition(engine::Vector3(40, 0, 0));
  pane->SetClipping(UIBatchDrawCall::Clipping::SoftClip);
  pane->SetClipRange(engine::Vector4(0, 0, 40, 80));
  pane->SetClipSoftness(engine::Vector2(10, 0));
  Label(pane, kBlock + kBlock + kBlock + kBlock + kBlock);
  world.Step(3);
  const int cx = kWidth / 2 + 40, cy = kHeight / 2;
  // Solid inside; about half through the soft edge 14.5 from the pane's centre (sharpness
  // 2: 55 % of white), the same on both sides; gone past the half width of 20.
  EXPECT_TRUE(Near(Pixel(cx, cy), kWhite));
  EXPECT_TRUE(Near(Pixel(cx - 5, cy), kWhite));
  const Color32 right = Pixel(cx + 14, cy), left = Pixel(cx - 15, cy);
  EXPECT_TRUE(Near(right, left, 12));
  EXPECT_TRUE(Near(left, Color32(140, 140, 255, 255), 16));
  EXPECT_TRUE(Near(Pixel(cx + 25, cy), kBlue));
  EXPECT_TRUE(Near(Pixel(cx - 25, cy), kBlue));
}

}  // namespace
