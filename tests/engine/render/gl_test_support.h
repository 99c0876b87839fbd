// The headless GL device for pixel tests. CI has Mesa's software EGL, so a device that
// cannot start is a failure, never a skip.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/gl_device.h"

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

// True when each channel is within `tolerance` of the expected byte.
inline ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 3) {
  auto close = [&](int a, int e) { return std::abs(a - e) <= tolerance; };
  if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
      close(actual.a, expected.a))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel " << actual << ", expected " << expected;
}

}  // namespace engine::render_test
