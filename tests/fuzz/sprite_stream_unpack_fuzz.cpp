// A zipped sprite stream left in the cache as "Bundles/<key>/bundle.zip", unpacked in
// place of the package folder as after a download.
#include "content/bundles_manager.h"
#include "engine/platform/paths.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  const std::string bundles = engine::Paths::PersistentDataPath() + "/Bundles";
  engine::Files::CreateDirectory(bundles + "/stream");
  fuzz::WriteScratch(bundles + "/stream/bundle.zip", data, size);
  BundlesManager::Instance().UnpackZippedBundle("stream");
  engine::Files::DeleteRecursive(bundles);
  return 0;
}
