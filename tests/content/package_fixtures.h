// Packages for the cache tests: engine packages, sprite streams and video clips that pass
// the install check, and ways to damage them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/storage/files.h"
#include "engine/video/video_encoder.h"
#include "tests/support/zip_builder.h"

namespace package_fixtures {

inline std::string AsText(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// An engine package with one text asset "Notes" holding `note`, and more entries if given.
inline std::string EnginePackage(const std::string& note,
                                 std::map<std::string, std::string> more = {}) {
  more["manifest.json"] =
      R"({"assets": [{"name": "Notes", "type": "TextAsset", "path": "n.txt"}]})";
  more["n.txt"] = note;
  return AsText(test_support::MakeZip(more));
}

// The entries of a sprite stream whose indexes name one frame of data.dat; tests replace
// entries to break it.
inline std::map<std::string, std::string> SpriteStreamEntries() {
  const char* index =
      R"(<a><SpriteBundleInfo startPos="0" size="3" folder="f" fileName="x.png"/></a>)";
  return {{"content/metadata.xml", index},
          {"metadata.xml", index},
          {"data.dat", "abc"},
          {"database.xml", "<db/>"}};
}

inline std::string SpriteStream(const std::map<std::string, std::string>& changes = {}) {
  auto entries = SpriteStreamEntries();
  for (const auto& [name, content] : changes) entries[name] = content;
  return AsText(test_support::MakeZip(entries));
}

// A short real clip, padded to `size` bytes (when larger) with a top-level "free" box,
// which players skip. Made once per process and size.
inline std::string Video(size_t size = 0) {
  static std::string clip = [] {
    engine::TestClipSpec spec;
    spec.width = 32;
    spec.height = 32;
    spec.frameCount = 3;
    // Test processes run side by side: each makes its own.
    std::string path =
        ::testing::TempDir() + "/package-fixture-clip-" + std::to_string(::getpid()) + ".mp4";
    EXPECT_TRUE(engine::WriteTestClip(path, spec));
    std::string bytes = AsText(engine::Files::ReadBytes(path).value_or(std::vector<uint8_t>{}));
    engine::Files::DeleteRecursive(path);
    return bytes;
  }();
  std::string out = clip;
  if (size >= out.size() + 8) {
    uint32_t box = static_cast<uint32_t>(size - out.size());
    const char header[8] = {static_cast<char>(box >> 24),
                            static_cast<char>(box >> 16),
                            static_cast<char>(box >> 8),
                            static_cast<char>(box),
                            'f',
                            'r',
                            'e',
                            'e'};
    out.append(header, 8);
    out.append(box - 8, 'v');
  }
  return out;
}

// The clip with its index box ("moov") moved before the frames, as servers that stream
// serve it: cut short, such a file still opens. The frame offsets are moved with it.
inline std::string IndexFirst(const std::string& clip) {
  auto u32 = [](const std::string& b, size_t at) {
    return static_cast<uint32_t>(
        static_cast<uint8_t>(b[at]) << 24 | static_cast<uint8_t>(b[at + 1]) << 16 |
        static_cast<uint8_t>(b[at + 2]) << 8 | static_cast<uint8_t>(b[at + 3]));
  };
  auto put32 = [](std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  std::map<std::string, std::string> boxes;
  std::vector<std::string> order;
  for (size_t at = 0; at + 8 <= clip.size();) {
    uint32_t size = u32(clip, at);
    if (size < 8 || at + size > clip.size()) break;
    std::string type = clip.substr(at + 4, 4);
    boxes[type] = clip.substr(at, size);
    order.push_back(type);
    at += size;
  }
  std::string moov = boxes["moov"];
  const uint32_t shift = static_cast<uint32_t>(moov.size());
  // Every chunk offset table below the index box; containers are walked into.
  std::function<void(size_t, size_t)> walk = [&](size_t begin, size_t end) {
    for (size_t at = begin; at + 8 <= end;) {
      uint32_t size = u32(moov, at);
      if (size < 8 || at + size > end) return;
      std::string type = moov.substr(at + 4, 4);
      if (type == "stco") {
        uint32_t n = u32(moov, at + 12);
        for (uint32_t i = 0; i < n; ++i)
          put32(moov, at + 16 + 4 * i, u32(moov, at + 16 + 4 * i) + shift);
      } else if (type == "trak" || type == "mdia" || type == "minf" || type == "stbl") {
        walk(at + 8, at + size);
      }
      at += size;
    }
  };
  walk(8, moov.size());
  std::string out;
  for (const std::string& type : order) {
    if (type == "moov") continue;
    if (type == "mdat") out += moov;
    out += boxes[type];
  }
  return out;
}

}  // namespace package_fixtures
