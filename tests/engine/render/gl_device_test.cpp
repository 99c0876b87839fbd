#include "engine/render/gl_device.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/storage/files.h"
#include "gl_test_support.h"

namespace engine {
namespace {

using render_test::Near;
using render_test::StartGl;

constexpr Color32 kRed(255, 0, 0, 255);
constexpr Color32 kBlue(0, 0, 255, 255);
constexpr Color32 kGreen(0, 255, 0, 255);
constexpr Color32 kYellow(255, 255, 0, 255);

// A quad over clip x from x0 to x1 and the full height at clip depth z (-1 near, 1 far).
void DrawQuadAt(GlDevice& device, const Material& material, float z, float x0, float x1,
                Color32 color) {
  const Vector3 positions[] = {{x0, -1, z}, {x1, -1, z}, {x1, 1, z}, {x0, 1, z}};
  const Color32 colors[] = {color, color, color, color};
  const Vector2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
  DrawCommand c;
  c.material = &material;
  c.positions = positions;
  c.colors = colors;
  c.uv = uv;
  c.indices = indices;
  device.Draw(c);
}

// The depth buffer is cleared only when a draw needs it, so draws that neither test nor
// write depth run without it; every depth clear must still hold by then.
TEST(GlDeviceTest, DepthClearsHoldForTheNextDrawThatTestsDepth) {
  auto device = StartGl(8, 8);
  ASSERT_TRUE(device);
  Material opaque(Shader::Find(Shader::kUnlitOpaque));
  Material sprite(Shader::Find(Shader::kSpriteDefault));

  // A depth-only clear, then a blended draw (no depth), then a far opaque draw.
  device->BeginFrame(8, 8);
  device->Clear(true, true, Color::blue());
  DrawQuadAt(*device, opaque, -0.5f, -1, 1, kRed);  // near: writes depth everywhere
  device->Clear(false, true, Color::blue());
  DrawQuadAt(*device, sprite, 0, -1, 1, kGreen);
  DrawQuadAt(*device, opaque, 0.5f, -1, 0, kYellow);  // far, left half
  device->EndFrame();
  std::optional<Image> pixels = device->ReadPixels();
  ASSERT_TRUE(pixels);
  EXPECT_TRUE(Near(pixels->GetPixel(1, 4), kYellow));
  EXPECT_TRUE(Near(pixels->GetPixel(6, 4), kGreen));

  // Depth clears of two viewports in a row: both hold, not only the last.
  device->BeginFrame(8, 8);
  device->Clear(true, true, Color::blue());
  DrawQuadAt(*device, opaque, -0.5f, -1, 1, kRed);
  device->SetViewport({0, 0, 4, 8});
  device->Clear(false, true, Color::blue());
  device->SetViewport({4, 0, 4, 8});
  device->Clear(false, true, Color::blue());
  device->SetViewport({0, 0, 8, 8});
  DrawQuadAt(*device, opaque, 0.5f, -1, 1, kYellow);
  device->EndFrame();
  pixels = device->ReadPixels();
  ASSERT_TRUE(pixels);
  EXPECT_TRUE(Near(pixels->GetPixel(1, 4), kYellow));
  EXPECT_TRUE(Near(pixels->GetPixel(6, 4), kYellow));

  // Without a depth clear the depth stays: blended draws are tested against it too.
  device->BeginFrame(8, 8);
  device->Clear(true, true, Color::blue());
  DrawQuadAt(*device, opaque, -0.5f, -1, 1, kRed);
  DrawQuadAt(*device, sprite, 0, -1, 0, kYellow);     // behind the red: hidden
  DrawQuadAt(*device, sprite, -0.9f, 0, 1, kGreen);  // in front
  DrawQuadAt(*device, opaque, 0.5f, -1, 1, kYellow);
  device->EndFrame();
  pixels = device->ReadPixels();
  ASSERT_TRUE(pixels);
  EXPECT_TRUE(Near(pixels->GetPixel(1, 4), kRed));
  EXPECT_TRUE(Near(pixels->GetPixel(6, 4), kGreen));
}

TEST(GlDeviceTest, ReadsPixelsBottomRowFirst) {
  auto device = StartGl(16, 8);
  ASSERT_TRUE(device);
  device->BeginFrame(16, 8);
  device->Clear(true, true, Color::blue());
  device->SetViewport({0, 0, 16, 4});
  device->Clear(true, true, Color::red());
  device->EndFrame();

  std::optional<Image> pixels = device->ReadPixels();
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width(), 16);
  EXPECT_EQ(pixels->height(), 8);
  EXPECT_TRUE(Near(pixels->GetPixel(0, 0), kRed));  // the viewport's origin is bottom-left
  EXPECT_TRUE(Near(pixels->GetPixel(15, 3), kRed));
  EXPECT_TRUE(Near(pixels->GetPixel(0, 4), kBlue));
  EXPECT_TRUE(Near(pixels->GetPixel(15, 7), kBlue));
}

TEST(GlDeviceTest, FollowsTheFrameSize) {
  auto device = StartGl(8, 8);
  ASSERT_TRUE(device);
  device->BeginFrame(20, 10);
  device->Clear(true, true, Color::red());
  device->EndFrame();
  std::optional<Image> pixels = device->ReadPixels();
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width(), 20);
  EXPECT_EQ(pixels->height(), 10);
  EXPECT_TRUE(Near(pixels->GetPixel(19, 9), kRed));
}

TEST(GlDeviceTest, ScreenshotIsAnOpaquePngOfTheFrameTheRightWayUp) {
  auto device = StartGl(4, 4);
  ASSERT_TRUE(device);
  device->BeginFrame(4, 4);
  device->Clear(true, true, Color(0, 0, 1, 0));  // a camera's clear may be transparent
  device->SetViewport({0, 0, 4, 1});
  device->Clear(true, false, Color::red());
  device->EndFrame();

  std::string path = (std::filesystem::temp_directory_path() / "gl_device_test_shot.png").string();
  ASSERT_TRUE(device->SaveScreenshot(path));
  std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(bytes);
  std::optional<Image> decoded = DecodeImage(*bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 4);
  EXPECT_TRUE(Near(decoded->GetPixel(0, 0), kRed));
  EXPECT_TRUE(Near(decoded->GetPixel(0, 3), kBlue));
}

TEST(GlDeviceTest, WithoutGlThereIsNoDeviceAndOneError) {
  // Video already running on a driver without GL, as on a machine without EGL.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  LogCapture log;
  std::unique_ptr<GlDevice> device = GlDevice::CreateOffscreen(8, 8);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_FALSE(device);
  EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST(GlDeviceTest, NullDeviceHasNoScreenshot) {
  NullRenderDevice device;
  EXPECT_FALSE(device.ReadPixels());
  EXPECT_FALSE(device.SaveScreenshot("/tmp/never_written.png"));
}

}  // namespace
}  // namespace engine
