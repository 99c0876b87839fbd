// A scene file: parsed from disk, built as a detached scene against every registered type.
#include "engine/core/scene.h"
#include "engine/core/scene_description.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::WriteScratch("scene.json", data, size);
  if (auto description = engine::SceneDescription::ParseFile(path))
    engine::SceneDescription::BuildScene(*description, path);
  return 0;
}
