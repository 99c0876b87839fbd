// Pixel tests: strip frames drawn by the real render pass on the offscreen GL device.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/gl_device.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"
#include "frame/plugin/file_system_plugin.h"
#include "sprite_test_support.h"
#include "tests/engine/render/gl_test_support.h"
#include "toolkit/sprites/sprite_database_component.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace {

using engine::Color32;
using engine::render_test::Near;

constexpr int kSize = 64;
constexpr Color32 kRed(255, 0, 0, 255);
constexpr Color32 kYellow(255, 255, 0, 255);
constexpr Color32 kGreen(0, 255, 0, 255);
constexpr Color32 kMagenta(255, 0, 255, 255);
constexpr Color32 kBlue(0, 0, 255, 255);
constexpr Color32 kWhite(255, 255, 255, 255);

// Paints the rectangle (x, y from the top of the picture, as image files and the strip
// configuration count) in four quadrants: red top left, yellow top right, green bottom left,
// magenta bottom right.
void PaintQuadrants(engine::Image& image, int x, int yFromTop, int width, int height) {
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      bool top = row < height / 2;
      bool left = column < width / 2;
      Color32 c = top ? (left ? kRed : kYellow) : (left ? kGreen : kMagenta);
      image.SetPixel(x + column, image.height() - 1 - (yFromTop + row), c);
    }
}

class SpriteStripGlTest : public ::testing::Test {
 protected:
  SpriteStripGlTest() : world(engine::render_test::ScreenOf(kSize, kSize)) {
    Tollivar::IO::FileSystemPlugin::SetBasePath(world.dataDir());
    engine::render_test::GlScene scene = engine::render_test::StartGlScene(world, kSize, kSize);
    device = scene.device;
    scene.camera->orthographicSize = 16;  // 32 units on 64 pixels: 2 pixels per unit
  }
  ~SpriteStripGlTest() override {
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
    sprite_test::ClearBlobStore();
  }
  SpriteStripRenderer* MakeRenderer(const std::string& strip, SpriteDatabaseComponent* db) {
    return sprite_test::AddStripRenderer(world, strip, strip, db);
  }
  Color32 Pixel(int x, int y) { return device->ReadPixels()->GetPixel(x, y); }
  // The quadrants of a quad of w x h pixels centred on the screen.
  void ExpectQuadrants(int w, int h) {
    const int c = kSize / 2;
    EXPECT_TRUE(Near(Pixel(c - w / 4, c + h / 4), kRed));
    EXPECT_TRUE(Near(Pixel(c + w / 4, c + h / 4), kYellow));
    EXPECT_TRUE(Near(Pixel(c - w / 4, c - h / 4), kGreen));
    EXPECT_TRUE(Near(Pixel(c + w / 4, c - h / 4), kMagenta));
    EXPECT_TRUE(Near(Pixel(c, c + h / 2 + 3), kBlue));
    EXPECT_TRUE(Near(Pixel(c - w / 2 - 3, c), kBlue));
  }

  engine::testing::World world;
  engine::GlDevice* device = nullptr;
};

TEST_F(SpriteStripGlTest, AnAtlasFrameShowsItsRectangleUpright) {
  ASSERT_TRUE(device);
  // A decoded 2048 page: the frame at (300, 200) from the top, 20 x 12, white around it.
  engine::Image page(2048, 2048, kWhite);
  PaintQuadrants(page, 300, 200, 20, 12);
  auto texture = engine::Texture::Decode(engine::EncodePng(page), "textureImage0");
  ASSERT_TRUE(texture);
  texture->SetFilterMode(engine::FilterMode::Point);
  const std::string xml = R"(<r><TextureHandle name="page" />
    <SpriteStrip name="frame" frameTime="40" pivotX="0" pivotY="0" centerOrigin="true">
      <Rectangle textureHandle="page" x="300" y="200" width="20" height="12" trimX="0"
                 trimY="0" trimWidth="20" trimHeight="12" />
    </SpriteStrip></r>)";
  auto* db = sprite_test::ConfiguredDatabase(world, "db", xml, {texture});
  db->LoadDatabase();
  MakeRenderer("frame", db);
  world.Step();
  ExpectQuadrants(40, 24);
  EXPECT_EQ(device->drawCalls(), 1);
}

TEST_F(SpriteStripGlTest, APackageFrameShowsItsOwnImageUpright) {
  ASSERT_TRUE(device);
  engine::Image image(16, 8, kWhite);
  PaintQuadrants(image, 0, 0, 16, 8);
  std::string folder = world.dataDir() + "/Bundles/P";
  sprite_test::WriteText(folder + "/database.xml", R"(<r>
    <SpriteStrip name="frame" frameTime="40" pivotX="0" pivotY="0" centerOrigin="true">
      <Rectangle x="0" y="0" width="16" height="8" trimX="0" trimY="0" trimWidth="16"
                 trimHeight="8" spriteAssetName="f/0.png" />
    </SpriteStrip></r>)");
  sprite_test::WritePackage(folder, {{"f", "0.png", engine::EncodePng(image)}});
  auto* db = world.CreateWith<SpriteDatabaseComponent>("db");
  db->dbAssetBundleName = "P";
  db->LoadDatabase();
  MakeRenderer("frame", db);
  world.Step();
  ExpectQuadrants(32, 16);
}

}  // namespace
