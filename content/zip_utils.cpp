/*
 * Packs a folder into one gzip stream and unpacks it again. CompressDirectory lists the files and
 * hands each to CompressFile with the open zlib handle; DecompressToDirectory calls DecompressFile
 * until the answer is no longer Written. The handle is the shared state: records carry no marker,
 * so both sides must pass through path length, path, content length and content in exactly that
 * order. Paths are UTF-8 in memory and UTF-16LE in the pack, hence the converters.
 */
#include "content/zip_utils.h"

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/storage/safe_path.h"
#include "engine/text/utf8.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;

// Decodes one sequence per pass. The bytes C3 A9 give extra 1, then 0xC3 & 0x1F = 3, then (3 << 6)
// | 0x29 = 0xE9. A byte that cannot lead a sequence becomes U+FFFD and only that byte is skipped.
std::u16string Utf8ToUtf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xE  ? 2
                : (c >> 3) == 0x1E ? 3
                                   : -1;
    // A multi-byte sequence must end inside the string, or s[i + k] below would read past it. For
    // a single byte the added 1 makes the size test false.
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
      cp = 0xFFFD;
      extra = 0;
    } else {
      cp = extra == 0 ? c : c & (0x3F >> extra);
      for (int k = 1; k <= extra; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += 1 + extra;
    // Code points past 16 bits take two units: U+1F600 less 0x10000 is 0xF600, which gives D83D
    // and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
    // A lone surrogate is written as U+FFFD.
    engine::AppendUtf8(out, cp);
  }
  return out;
}

bool WriteInt32(gzFile z, int32_t v) {
  // Shifting the bytes out, lowest first, keeps the format independent of the host's byte order:
  // 300 is written as 2C 01 00 00.
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                  static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  return gzwrite(z, b, 4) == 4;
}

// Reads exactly n bytes; the number read otherwise.
int ReadExactly(gzFile z, void* buffer, unsigned n) {
  return gzread(z, buffer, n);
}

// The top byte is widened to unsigned before its shift, so a value of 0x80 or more does not shift
// into the sign bit of an int. The result can be negative; DecompressFile tests for that.
int32_t Int32At(const uint8_t b[4]) {
  return static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
}

}  // namespace

bool ZipUtils::CompressFile(const std::string& sDir, const std::string& sRelativePath,
                            void* zipStream) {
  gzFile z = static_cast<gzFile>(zipStream);
  // The whole file is read before anything is written, so an unreadable file adds no partial
  // record to the pack.
  auto content = engine::Files::ReadBytes((fs::path(sDir) / sRelativePath).string());
  if (!content) return false;
  std::u16string path = Utf8ToUtf16(sRelativePath);
  if (!WriteInt32(z, static_cast<int32_t>(path.size()))) return false;
  for (char16_t unit : path) {
    uint8_t b[2] = {static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8)};
    if (gzwrite(z, b, 2) != 2) return false;
  }
  if (!WriteInt32(z, static_cast<int32_t>(content->size()))) return false;
  // An empty file ends with its zero length; there is no content to write.
  return content->empty() || gzwrite(z, content->data(), static_cast<unsigned>(content->size())) ==
                                 static_cast<int>(content->size());
}

bool ZipUtils::CompressDirectory(const std::string& sInDir, const std::string& sOutFile,
                                 const std::function<void(float)>& progress) {
  // The list is complete before the pack is created. That gives progress its total, and a new pack
  // placed inside sInDir does not pick itself up.
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(sInDir, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file()) files.push_back(fs::relative(it->path(), sInDir).generic_string());
  if (ec) {
    Log::Error("Could not list " + sInDir + ": " + ec.message());
    return false;
  }
  gzFile z = gzopen(sOutFile.c_str(), "wb");
  if (!z) {
    Log::Error("Could not create " + sOutFile);
    return false;
  }
  bool ok = true;
  for (size_t i = 0; i < files.size() && ok; ++i) {
    if (progress) progress(static_cast<float>(i + 1) / static_cast<float>(files.size()));
    ok = CompressFile(sInDir, files[i], z);
  }
  // Closing flushes what zlib still buffers, so a late write error shows up only here and must
  // count as a failure.
  if (gzclose(z) != Z_OK) ok = false;
  if (!ok) Log::Error("Could not write the pack " + sOutFile);
  return ok;
}

ZipUtils::RecordResult ZipUtils::DecompressFile(const std::string& sDir, void* zipStream,
                                                const ProgressDelegate& progress) {
  gzFile z = static_cast<gzFile>(zipStream);
  uint8_t header[4];
  if (ReadExactly(z, header, 4) < 4) return RecordResult::End;
  int32_t n = Int32At(header);
  // A path is a few hundred code units at most; anything else is not a pack.
  if (n <= 0 || n > 32768) {
    Log::Error("The pack has a record with a path length of " + std::to_string(n));
    return RecordResult::Failed;
  }
  std::vector<uint8_t> raw(static_cast<size_t>(n) * 2);
  if (ReadExactly(z, raw.data(), static_cast<unsigned>(raw.size())) !=
      static_cast<int>(raw.size())) {
    Log::Error("The pack ends inside a record");
    return RecordResult::Failed;
  }
  std::u16string path16;
  for (int32_t i = 0; i < n; ++i) path16 += static_cast<char16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
  std::string path = Utf16ToUtf8(path16);
  uint8_t lengthBytes[4];
  if (ReadExactly(z, lengthBytes, 4) != 4) {
    Log::Error("The pack ends inside a record");
    return RecordResult::Failed;
  }
  int32_t length = Int32At(lengthBytes);
  // Tested before the casts to uint64_t below, which would turn -1 into 18446744073709551615.
  if (length < 0) {
    Log::Error("The pack has a record with a negative length");
    return RecordResult::Failed;
  }
  // The lengths come from the pack: checked against the inflate limits before a byte of
  // the content is read, so a small pack cannot fill the disk or the memory.
  const engine::AssetBundle::InflateLimits limits = engine::AssetBundle::Limits();
  if (static_cast<uint64_t>(length) > limits.maxEntryBytes) {
    Log::Error("The pack has a record of " + std::to_string(length) + " bytes (" + path +
               "), more than the " + std::to_string(limits.maxEntryBytes) + " an entry may hold");
    return RecordResult::Failed;
  }
  // gztell gives the position in the inflated stream, so the sum covers the lengths, paths and
  // contents of all records so far plus this content.
  if (static_cast<uint64_t>(gztell(z)) + static_cast<uint64_t>(length) > limits.maxPackageBytes) {
    Log::Error("The pack inflates to more than the " + std::to_string(limits.maxPackageBytes) +
               " bytes a package may hold (at " + path + ")");
    return RecordResult::Failed;
  }
  // The path comes from the pack, so it is resolved before progress is told of it and before any
  // content is read.
  auto target = engine::SafePath::Join(sDir, path);
  if (!target) return RecordResult::Failed;
  if (progress) progress(path);
  // Read in chunks: a lying length must not allocate more than the pack holds.
  std::vector<uint8_t> content;
  std::vector<uint8_t> chunk(1 << 16);
  // A content of 150000 bytes is read as 65536, 65536 and 18928. A length of 0 skips the loop and
  // writes an empty file.
  for (int64_t left = length; left > 0;) {
    unsigned want =
        static_cast<unsigned>(std::min<int64_t>(left, static_cast<int64_t>(chunk.size())));
    int got = ReadExactly(z, chunk.data(), want);
    if (got != static_cast<int>(want)) {
      Log::Error("The pack ends inside the content of " + path);
      return RecordResult::Failed;
    }
    content.insert(content.end(), chunk.begin(), chunk.begin() + got);
    left -= got;
  }
  // The target is written only after its whole content was read, so a pack cut short inside this
  // record leaves no partial file for it.
  return engine::Files::WriteBytes(*target, content) ? RecordResult::Written : RecordResult::Failed;
}

bool ZipUtils::DecompressToDirectory(const std::string& sCompressedFile, const std::string& sDir,
                                     const ProgressDelegate& progress) {
  gzFile z = gzopen(sCompressedFile.c_str(), "rb");
  if (!z) {
    Log::Error("Could not open the pack " + sCompressedFile);
    return false;
  }
  RecordResult r;
  // Files written before a failing record stay in sDir; the return value only tells whether the
  // loop stopped at End.
  while ((r = DecompressFile(sDir, z, progress)) == RecordResult::Written) {
  }
  gzclose(z);
  return r == RecordResult::End;
}
