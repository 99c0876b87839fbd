// The headless GL device for pixel tests. CI has Mesa's software EGL, so a device that
// cannot start is a failure, never a skip.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/gl_device.h"
#include "engine/render/material.h"
#include "engine/render/render_device.h"
#include "engine/testing/world.h"
#include "render_test_support.h"

namespace engine::render_test {

inline std::unique_ptr<GlDevice> StartGl(int width, int height) {
  // llvmpipe's vector width changes rounding; one width keeps pixels equal on every machine.
  setenv("LP_NATIVE_VECTOR_WIDTH", "128", 1);
  auto device = GlDevice::CreateOffscreen(width, height);
  if (!device)
    ADD_FAILURE() << "The offscreen GL ES 3.0 device could not start: is Mesa's EGL "
                     "(libegl-mesa0, libgles2) installed?";
  return device;
}

// A test world whose screen is width x height pixels.
inline testing::WorldOptions ScreenOf(int width, int height) {
  testing::WorldOptions options;
  options.width = width;
  options.height = height;
  return options;
}

// The device and main camera that StartGlScene set up.
struct GlScene {
  GlDevice* device = nullptr;  // null when the device could not start
  Camera* camera = nullptr;
};

// Starts the device, gives it to the world's engine and adds the main camera at z = -10,
// clearing to blue.
inline GlScene StartGlScene(testing::World& world, int width, int height) {
  GlScene scene;
  auto gl = StartGl(width, height);
  scene.device = gl.get();
  if (gl) world.engine().SetRenderDevice(std::move(gl));
  scene.camera = AddMainCamera(world);
  scene.camera->backgroundColor = Color::blue();
  return scene;
}

// Draws a quad straight on the device, over clip x from x0 to x1 and the full height, in
// vertex colour `color`, with uv and uv2 both 0..1 across it.
inline void DrawClipQuad(GlDevice& device, const Material& material, float x0 = -1, float x1 = 1,
                         Color32 color = Color32(255, 255, 255, 255)) {
  const std::vector<Vector3> positions = {{x0, -1, 0}, {x1, -1, 0}, {x1, 1, 0}, {x0, 1, 0}};
  const std::vector<Color32> colors(4, color);
  const std::vector<Vector2> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3};
  DrawCommand c;
  c.material = &material;
  c.positions = positions;
  c.colors = colors;
  c.uv = uv;
  c.uv2 = uv;
  c.indices = indices;
  device.Draw(c);
}

// True when each channel is within `tolerance` of the expected byte.
inline ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 3) {
  auto close = [&](int a, int e) { return std::abs(a - e) <= tolerance; };
  if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
      close(actual.a, expected.a))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel " << actual << ", expected " << expected;
}

}  // namespace engine::render_test
