// The catalogue text ("BundlesVersions.txt") as the content server sends it, then the
// cache paths of every key it accepted.
#include "content/bundles_manager.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  BundlesManager::ResetForTests();
  BundlesManager& manager = BundlesManager::Instance();
  manager.PopulateCrcCache(std::string(fuzz::Text(data, size)));
  for (const auto& row : manager.assetBundles) {
    manager.GetAssetBundleCachedPath(row.first);
    BundlesManager::PackageFolder(row.first);
    manager.GetAssetBundleVersion(row.first);
  }
  return 0;
}
