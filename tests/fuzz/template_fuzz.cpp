// A template file: parsed, checked and, when it loads, built once.
#include "engine/assets/template.h"
#include "engine/core/scene.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::WriteScratch("template.json", data, size);
  if (auto loaded = engine::Template::LoadFile(path)) {
    engine::Scene detached("fuzz", engine::Scene::Kind::Detached);
    loaded->Build(detached);
  }
  return 0;
}
