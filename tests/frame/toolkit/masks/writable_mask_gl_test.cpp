// Pixel tests: a writable mask drawn through its masked sprite shader on the offscreen GL
// device.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/render/camera.h"
#include "engine/render/gl_device.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"
#include "tests/engine/render/gl_test_support.h"
#include "toolkit/masks/writable_mask_renderer2.h"
#include "toolkit/sprites/sprite_database.h"
#include "toolkit/sprites/sprite_database_component.h"

using engine::Color32;
using engine::render_test::Near;
using World = engine::testing::World;

namespace {

constexpr int kSize = 64;
constexpr Color32 kRed(255, 0, 0, 255);
constexpr Color32 kBlue(0, 0, 255, 255);

class WritableMaskGlTest : public ::testing::Test {
 protected:
  WritableMaskGlTest() : world(engine::render_test::ScreenOf(kSize, kSize)) {
    engine::render_test::GlScene scene = engine::render_test::StartGlScene(world, kSize, kSize);
    device = scene.device;
    scene.camera->orthographicSize = 1024;  // the 2048-unit frame fills the view

    // One strip with one red frame spanning a whole atlas page.
    auto database = std::make_shared<SpriteDatabase>();
    auto page = std::make_shared<engine::Texture>(engine::Image(2, 2, kRed));
    page->SetFilterMode(engine::FilterMode::Point);
    database->AddTextureHandle("page", page);
    SpriteStrip strip;
    strip.Name = "picture";
    strip.Rectangles.emplace_back(database->GetTextureHandle("page"),
                                  engine::Rect(0, 0, 2048, 2048), engine::Vector2(0, 0),
                                  engine::Vector2(2048, 2048), std::nullopt);
    database->Add(std::move(strip));
    databaseComponent = world.CreateWith<SpriteDatabaseComponent>("database");
    databaseComponent->spriteDatabase = database;
  }

  WritableMaskRenderer2* Mask(bool createEmpty) {
    engine::SceneObject* o = world.Create("mask");
    o->AddComponent<engine::MeshFilter>();
    o->AddComponent<engine::MeshRenderer>();
    auto* mask = o->AddComponent<WritableMaskRenderer2>();
    mask->spriteStripName = "picture";
    mask->spriteDatabaseComponent = databaseComponent;
    mask->createEmpty = createEmpty;
    world.Step(2);  // start, then the first frame is drawn
    return mask;
  }
  Color32 Pixel(int x, int y) { return device->ReadPixels()->GetPixel(x, y); }

  World world;
  engine::GlDevice* device = nullptr;
  SpriteDatabaseComponent* databaseComponent = nullptr;
};

// Mask pixel y counts from the top: (64, 64) is the middle of the top-left quarter, which
// is screen pixel (16, 48) with the screen's y up.
TEST_F(WritableMaskGlTest, PaintedDiscShowsThePictureOnlyThere) {
  ASSERT_TRUE(device);
  WritableMaskRenderer2* mask = Mask(true);
  EXPECT_TRUE(Near(Pixel(16, 48), kBlue));  // empty: nothing shows
  mask->WriteCircleMask({64, 64}, 40);
  world.Step(3);
  EXPECT_TRUE(Near(Pixel(16, 48), kRed));
  EXPECT_TRUE(Near(Pixel(48, 16), kBlue));
  EXPECT_TRUE(Near(Pixel(16, 16), kBlue));
  EXPECT_TRUE(Near(Pixel(48, 48), kBlue));
  world.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(mask->GetFillingRate(), 5023 / 65536.0f);
}

TEST_F(WritableMaskGlTest, WipedDiscHidesThePictureOnlyThere) {
  ASSERT_TRUE(device);
  WritableMaskRenderer2* mask = Mask(false);
  EXPECT_TRUE(Near(Pixel(48, 16), kRed));  // full: the whole picture shows
  mask->ClearCircleMask({192, 192}, 40);
  world.Step(3);
  EXPECT_TRUE(Near(Pixel(48, 16), kBlue));
  EXPECT_TRUE(Near(Pixel(16, 48), kRed));
  EXPECT_TRUE(Near(Pixel(48, 48), kRed));
  EXPECT_TRUE(Near(Pixel(16, 16), kRed));
  world.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(mask->GetFillingRate(), 1 - 5023 / 65536.0f);
}

}  // namespace
