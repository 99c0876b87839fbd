// A data-asset file: parsed and built as a detached object tree.
#include "engine/assets/data_asset.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::WriteScratch("data.json", data, size);
  engine::DataAsset::LoadFile(path);
  return 0;
}
