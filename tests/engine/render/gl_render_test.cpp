// Pixel tests: scenes drawn by the real render pass on the offscreen GL device.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/gl_device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/world.h"
#include "gl_test_support.h"

namespace engine {
namespace {

using World = engine::testing::World;
using render_test::Near;

constexpr int kSize = 64;
constexpr Color32 kRed(255, 0, 0, 255);
constexpr Color32 kGreen(0, 255, 0, 255);
constexpr Color32 kBlue(0, 0, 255, 255);

class GlRenderTest : public ::testing::Test {
 protected:
  GlRenderTest() : world(render_test::ScreenOf(kSize, kSize)) {
    render_test::GlScene scene = render_test::StartGlScene(world, kSize, kSize);
    device = scene.device;
    camera = scene.camera;
  }
  // A sprite one pixel per unit, centred at the origin.
  SpriteRenderer* AddSprite(std::shared_ptr<Texture> texture) {
    auto* r = world.CreateWith<SpriteRenderer>("sprite");
    r->sprite = Sprite::Create(texture, Rect(0, 0, texture->width(), texture->height()),
                               Vector2(0.5f, 0.5f), 1);
    return r;
  }
  Color32 Pixel(int x, int y) { return device->ReadPixels()->GetPixel(x, y); }

  World world;
  GlDevice* device = nullptr;
  Camera* camera = nullptr;
};

TEST_F(GlRenderTest, RedSpriteOnBlueClear) {
  ASSERT_TRUE(device);
  auto white = std::make_shared<Texture>(Image(4, 4, Color32(255, 255, 255, 255)));
  AddSprite(white)->color = Color::red();
  world.Step();
  // Orthographic size 5 shows 10 units: the 4-unit sprite covers the middle 40%.
  EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), kRed));
  EXPECT_TRUE(Near(Pixel(kSize / 2 - 10, kSize / 2 + 10), kRed));
  EXPECT_TRUE(Near(Pixel(2, 2), kBlue));
  EXPECT_TRUE(Near(Pixel(kSize - 3, kSize / 2), kBlue));
  EXPECT_EQ(device->drawCalls(), 1);
}

TEST_F(GlRenderTest, TextureRowZeroDrawsAtTheBottomOfTheScreen) {
  ASSERT_TRUE(device);
  Image image(2, 2, Color32(255, 0, 0, 255));  // red top row
  image.SetPixel(0, 0, kGreen);
  image.SetPixel(1, 0, kGreen);
  // Made by code, and through a PNG file (whose first stored row is the top one).
  auto made = std::make_shared<Texture>(image);
  auto decoded = Texture::Decode(EncodePng(image));
  ASSERT_TRUE(decoded);
  for (const auto& texture : {made, decoded}) {
    texture->SetFilterMode(FilterMode::Point);
    SpriteRenderer* r = AddSprite(texture);
    r->sceneObject().transform().SetLocalScale({5, 5, 1});  // fills the view
    world.Step();
    EXPECT_TRUE(Near(Pixel(kSize / 2, 4), kGreen));
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize - 5), kRed));
    DestroyImmediate(&r->sceneObject());
  }
}

TEST_F(GlRenderTest, PixelsReachTheGpuAtApplyAndHandlesAreReleasedOnce) {
  ASSERT_TRUE(device);
  auto texture = std::make_shared<Texture>(Image(1, 1, Color32(255, 0, 0, 255)));
  SpriteRenderer* r = AddSprite(texture);
  r->sceneObject().transform().SetLocalScale({10, 10, 1});
  world.Step();
  EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), kRed));

  texture->SetPixel(0, 0, Color::green());
  world.Step();
  EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), kRed));  // not applied yet
  texture->Apply();
  world.Step();
  EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), kGreen));

  // The test shares the device's context, so it can ask GL about the handle.
  GLuint handle = 0;
  {
    auto other = std::make_shared<Texture>(Image(1, 1, Color32(0, 0, 0, 255)));
    r->sprite = Sprite::Create(other, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f), 1);
    world.Step();
    handle = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, reinterpret_cast<GLint*>(&handle));
    ASSERT_NE(handle, 0u);
    EXPECT_TRUE(glIsTexture(handle));
    r->sprite = nullptr;
  }
  EXPECT_FALSE(glIsTexture(handle));
  // A texture that outlives its device is simply dropped with it.
  world.engine().SetRenderDevice(nullptr);
  device = nullptr;
  texture.reset();
}

TEST_F(GlRenderTest, SpritesSharingATextureAreOneDrawCall) {
  ASSERT_TRUE(device);
  auto white = std::make_shared<Texture>(Image(1, 1, Color32(255, 255, 255, 255)));
  SpriteRenderer* left = AddSprite(white);
  left->sceneObject().transform().SetPosition({-3, 0, 0});
  left->color = Color::green();
  SpriteRenderer* right = AddSprite(white);
  right->sceneObject().transform().SetPosition({3, 0, 0});
  right->color = Color::red();
  world.Step();
  EXPECT_EQ(device->drawCalls(), 1);
  EXPECT_TRUE(Near(Pixel(kSize / 2 - 19, kSize / 2), kGreen));
  EXPECT_TRUE(Near(Pixel(kSize / 2 + 19, kSize / 2), kRed));
  EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), kBlue));
}

}  // namespace
}  // namespace engine
