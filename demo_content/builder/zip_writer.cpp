/*
 * Collects named byte buffers and turns them into an archive held entirely in memory through
 * libzip. Adding only stores the bytes in entries_; finishing hands libzip a copy of each, lets it
 * compress them when the archive is closed, and then reads the result back from the buffer. The
 * entries stay unchanged, so more can be added and the archive built again.
 */
#include "demo_content/builder/zip_writer.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

namespace demo_content {
namespace {

// 2024-01-01 00:00:00 as MS-DOS time and date. Set directly: a time_t would be converted
// through the local time zone and change the bytes from one machine to the next.
constexpr zip_uint16_t kDosTime = 0;
// Years since 1980 start at bit 9, the month at bit 5, and the day fills the low bits: 44 * 512 +
// 32 + 1 = 22561.
constexpr zip_uint16_t kDosDate = ((2024 - 1980) << 9) | (1 << 5) | 1;

}  // namespace

void ZipWriter::Add(const std::string& name, std::vector<uint8_t> bytes) {
  // The linear search over a vector keeps the order of insertion, which is also the order of the
  // entries in the archive.
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const auto& e) { return e.first == name; });
  if (it != entries_.end())
    it->second = std::move(bytes);
  else
    entries_.emplace_back(name, std::move(bytes));
}

void ZipWriter::Add(const std::string& name, const std::string& text) {
  Add(name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::optional<std::vector<uint8_t>> ZipWriter::Finish() const {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!target) {
    engine::Log::Error(std::string("Cannot create a zip archive: ") + zip_error_strerror(&error));
    zip_error_fini(&error);
    return std::nullopt;
  }
  // Closing or discarding the archive releases one reference to the source. This extra one keeps
  // the buffer readable afterwards and is given up by the last zip_source_free.
  zip_source_keep(target);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  bool ok = archive != nullptr;
  for (const auto& [name, bytes] : entries_) {
    if (!ok) break;
    // libzip frees the copy with the source; an empty entry has no copy (libzip would not
    // free a buffer of length 0).
    void* copy = bytes.empty() ? nullptr : std::malloc(bytes.size());
    if (copy) std::memcpy(copy, bytes.data(), bytes.size());
    zip_source_t* source = zip_source_buffer(archive, copy, bytes.size(), copy ? 1 : 0);
    if (!source) {
      std::free(copy);
      ok = false;
      break;
    }
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // libzip takes over the source only when adding succeeds; after a failure it is still ours to
    // free, and its copy goes with it.
    if (index < 0) {
      zip_source_free(source);
      ok = false;
      break;
    }
    ok = zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 9) == 0 &&
         zip_file_set_dostime(archive, index, kDosTime, kDosDate, 0) == 0;
  }
  if (archive) {
    if (!ok) {
      engine::Log::Error(std::string("Cannot write a zip archive: ") + zip_strerror(archive));
      zip_discard(archive);
    } else if (zip_close(archive) != 0) {
      // A failed close leaves the archive open, so it has to be discarded as well.
      engine::Log::Error(std::string("Cannot write a zip archive: ") + zip_strerror(archive));
      zip_discard(archive);
      ok = false;
    }
  } else {
    engine::Log::Error(std::string("Cannot write a zip archive: ") + zip_error_strerror(&error));
  }
  std::optional<std::vector<uint8_t>> out;
  if (ok && zip_source_open(target) == 0) {
    zip_source_seek(target, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<zip_int64_t>(size, 0)));
    if (size > 0 && zip_source_read(target, bytes.data(), size) == size)
      out = std::move(bytes);
    else
      engine::Log::Error("Cannot read back the zip archive written");
    zip_source_close(target);
  }
  zip_source_free(target);
  zip_error_fini(&error);
  return out;
}

}  // namespace demo_content
