// ZipUtils: the directory pack, a gzip stream of records, one per file:
//   int32 LE path length N (UTF-16 code units), N UTF-16LE code units of the path relative
//   to the packed folder ("/" inside), int32 LE content length L, L content bytes.
// No header, no end marker. Unpacking stops at the first record that begins with fewer
// than 4 bytes left.
#pragma once

#include <functional>
#include <string>

class ZipUtils {
 public:
  using ProgressDelegate = std::function<void(const std::string& sMessage)>;

  // Packs every file below sInDir, all levels. progress((i + 1) / count) before file i.
  // False (with an error log) when a file cannot be read or the pack cannot be written.
  static bool CompressDirectory(const std::string& sInDir, const std::string& sOutFile,
                                const std::function<void(float)>& progress = nullptr);
  // Writes every record's file below sDir, folders created. A record whose path would leave
  // sDir, or whose lengths cannot be right, ends the unpacking with an error log and false;
  // so does a record past the inflate limits of engine::AssetBundle (one record, or all
  // records so far together), before its content is read.
  static bool DecompressToDirectory(const std::string& sCompressedFile, const std::string& sDir,
                                    const ProgressDelegate& progress = nullptr);

  // One record: append a file (its path relative to sDir) to an open pack, or read the next
  // record into sDir. The pack handles are zlib gzFile handles.
  static bool CompressFile(const std::string& sDir, const std::string& sRelativePath,
                           void* zipStream);
  enum class RecordResult { Written, End, Failed };
  static RecordResult DecompressFile(const std::string& sDir, void* zipStream,
                                     const ProgressDelegate& progress);
};
