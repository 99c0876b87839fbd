// A localization file in the packed resources, merged into a fresh table and looked up.
#include "engine/platform/paths.h"
#include "frame/localization/localization.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string resources = fuzz::Setup().dataDir() + "/resources";
  static const bool made = [&] {
    engine::Paths::SetResourcesPath(resources);
    return engine::Files::CreateDirectory(resources + "/Localization");
  }();
  (void)made;
  fuzz::WriteScratch(resources + "/Localization/AppResources.fz.xml", data, size);
  Tollivar::Localization::ResetForTests();
  Tollivar::Localization::LoadLanguageFile("Localization\\AppResources.fz");
  Tollivar::Localization::GetLocalizedString("Title");
  return 0;
}
