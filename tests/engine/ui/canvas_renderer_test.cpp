#include <gtest/gtest.h>

#include <memory>

#include "engine/render/recording_device.h"
#include "engine/render/shader.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine {
namespace {

using World = engine::testing::World;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

// No camera at all: overlays draw anyway.
class CanvasRendererTest : public ::testing::Test {
 protected:
  CanvasRendererTest() {
    auto recording = std::make_unique<RecordingDevice>();
    device = recording.get();
    world.engine().SetRenderDevice(std::move(recording));
    canvas = MakeCanvas(world);
  }
  ui::Image* AddImage(const std::string& name, Vector2 at) {
    return MakeRect(world, name, canvas->transform(), {10, 10}, at)
        ->sceneObject()
        .AddComponent<ui::Image>();
  }
  World world;
  RecordingDevice* device = nullptr;
  ui::Canvas* canvas = nullptr;
};

TEST_F(CanvasRendererTest, ConsecutiveGraphicsOfOneStateShareADrawCallInHierarchyOrder) {
  AddImage("a", {-100, 0});
  AddImage("b", {0, 0})->color = Color::red();
  AddImage("c", {100, 0});
  world.Step();
  auto draws = device->LastFrameDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].shader, Shader::kSpriteDefault);
  ASSERT_EQ(draws[0].positions.size(), 12u);
  // In pixels: the first quad is the left one, the second carries its colour.
  EXPECT_NEAR(draws[0].positions[0].x, 640 - 100 - 5, 1e-3f);
  EXPECT_EQ(draws[0].colors[4], Color32(255, 0, 0, 255));

  // A label between two images splits the batch and keeps the order.
  auto* label = MakeRect(world, "label", canvas->transform(), {100, 30})
                    ->sceneObject()
                    .AddComponent<ui::Text>();
  label->text = "Hello";
  label->transform().SetSiblingIndex(1);
  world.Step();
  draws = device->LastFrameDraws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[1].shader, Shader::kUnlitText);
  EXPECT_NE(draws[1].texture, nullptr);
  EXPECT_EQ(draws[2].positions.size(), 8u);

  // Hidden graphics draw nothing.
  label->SetEnabled(false);
  canvas->sceneObject().SetActive(false);
  world.Step();
  EXPECT_TRUE(device->LastFrameDraws().empty());
}

}  // namespace
}  // namespace engine
