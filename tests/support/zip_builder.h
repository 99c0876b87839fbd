// Builds zip archives in memory for tests.
#pragma once

#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace test_support {

// A zip archive holding these entries (name -> content), in name order.
inline std::vector<uint8_t> MakeZip(const std::map<std::string, std::string>& files) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(src);
  zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &error);
  for (auto& [name, content] : files) {
    // libzip does not free an empty buffer it was given, so empty entries take none.
    char* copy = nullptr;
    if (!content.empty()) {
      copy = static_cast<char*>(std::malloc(content.size()));
      std::memcpy(copy, content.data(), content.size());
    }
    zip_source_t* s = zip_source_buffer(z, copy, content.size(), copy ? 1 : 0);
    if (!s) {
      std::free(copy);
      continue;
    }
    if (zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
      zip_source_free(s);
  }
  zip_close(z);
  zip_source_open(src);
  zip_source_seek(src, 0, SEEK_END);
  zip_int64_t size = zip_source_tell(src);
  zip_source_seek(src, 0, SEEK_SET);
  std::vector<uint8_t> out(static_cast<size_t>(size));
  zip_source_read(src, out.data(), size);
  zip_source_close(src);
  zip_source_free(src);
  zip_error_fini(&error);
  return out;
}

// The archive with the uncompressed size of `entry` set to `declared` in both of its
// headers, as a hostile archive states it.
inline std::string WithDeclaredSize(std::string zip, const std::string& entry, uint32_t declared) {
  auto u16 = [&](size_t at) {
    return static_cast<size_t>(static_cast<uint8_t>(zip[at]) | static_cast<uint8_t>(zip[at + 1])
                                                                   << 8);
  };
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>(v >> (8 * i));
  };
  for (size_t at = 0; at + 46 <= zip.size(); ++at) {
    if (zip.compare(at, 4, "PK\x03\x04") == 0 && zip.compare(at + 30, entry.size(), entry) == 0 &&
        u16(at + 26) == entry.size())
      put32(at + 22, declared);
    if (zip.compare(at, 4, "PK\x01\x02") == 0 && zip.compare(at + 46, entry.size(), entry) == 0 &&
        u16(at + 28) == entry.size())
      put32(at + 24, declared);
  }
  return zip;
}

}  // namespace test_support
