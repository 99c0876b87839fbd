// Blocking whole-file readers for small files read once at load time (sprite databases,
// blobs), for plain paths and for "jar:file:" URLs of files packed with the app.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class FileHelper {
 public:
  // None when the file is missing or unreadable, with an error log naming the path.
  static std::optional<std::vector<uint8_t>> ReadFileContentAsByteArray(
      const std::string& filePath);
  static std::optional<std::string> ReadFileContentAsText(const std::string& filePath);
  // Whether a file is there; for a "jar:file:" URL, whether the file it names is there. A
  // file inside an archive ("x.apk!/assets/f") cannot be opened here, so it is not there.
  static bool FileExists(const std::string& filePath);
};
