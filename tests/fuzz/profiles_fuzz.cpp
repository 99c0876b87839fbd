// The stored profile text: read, and what reads is written and read back.
#include <stdexcept>

#include "frame/profiles/profiles_xml.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  try {
    std::vector<ProfileInfo> profiles = ProfilesXml::Read(std::string(fuzz::Text(data, size)));
    ProfilesXml::Read(ProfilesXml::Write(profiles));
  } catch (const std::runtime_error&) {
  }
  return 0;
}
