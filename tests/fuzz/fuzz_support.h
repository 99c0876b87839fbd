// Shared set-up of the fuzz harnesses: one quiet headless world per process with every
// component type and loader the content can name, and scratch files for the readers that
// only take a path. Each harness defines LLVMFuzzerTestOneInput and calls fuzz::Setup()
// first; the world lives until the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "app/register_types.h"
#include "engine/core/type_registry.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"

namespace fuzz {

inline engine::testing::World& Setup() {
  static engine::testing::World* world = [] {
    auto* w = new engine::testing::World();
    RegisterAllTypes(engine::TypeRegistry::Global());
    RegisterAllLoaders();
    return w;
  }();
  return *world;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Writes the input as `path` (below the world's data folder when relative) and returns the
// full path. Not durable on purpose: the engine's writers sync, which would make the
// harness measure the disk.
inline std::string WriteScratch(const std::string& path, const uint8_t* data, size_t size) {
  std::string full = path.starts_with('/') ? path : Setup().dataDir() + "/" + path;
  std::ofstream(full, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return full;
}

}  // namespace fuzz
