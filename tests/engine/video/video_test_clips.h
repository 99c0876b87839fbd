// Test clips for the video tests, written once per test program into a temporary folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/video/video_encoder.h"

namespace video_test {

// 64x48, 30 fps, 10 frames, red.
inline engine::TestClipSpec RedSpec() {
  engine::TestClipSpec spec;
  spec.width = 64;
  spec.height = 48;
  spec.fps = 30;
  spec.frameCount = 10;
  spec.baseColor = engine::Color32(220, 30, 30, 255);
  spec.label = "red";
  return spec;
}

// 48x32, 30 fps, 6 frames, blue.
inline engine::TestClipSpec BlueSpec() {
  engine::TestClipSpec spec;
  spec.width = 48;
  spec.height = 32;
  spec.fps = 30;
  spec.frameCount = 6;
  spec.baseColor = engine::Color32(30, 40, 220, 255);
  spec.label = "blue";
  return spec;
}

inline const std::string& ClipFolder() {
  static const std::string folder = [] {
    auto dir = std::filesystem::temp_directory_path() /
               ("zibbo-video-clips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    static std::string removeAtExit = dir.string();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    return dir.string();
  }();
  return folder;
}

// The clip of the spec under `name`, written on first use.
inline std::string ClipPath(const std::string& name, const engine::TestClipSpec& spec) {
  std::string path = ClipFolder() + "/" + name + ".mp4";
  if (!std::filesystem::exists(path)) engine::WriteTestClip(path, spec);
  return path;
}

inline std::string RedClip() {
  return ClipPath("red", RedSpec());
}
inline std::string BlueClip() {
  return ClipPath("blue", BlueSpec());
}

// The base colour of a decoded frame, sampled below the label.
inline engine::Color32 SampleBase(const engine::Image& image) {
  return image.GetPixel(image.width() / 8, image.height() / 10);
}

inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

}  // namespace video_test
