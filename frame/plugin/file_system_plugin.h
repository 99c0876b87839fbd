// Files below the persistent-data folder (or the streaming-assets folder), answered with
// operations that are already complete. Relative paths may use "/" or "\"; a path that
// would leave its base folder (absolute, "..", empty parts) is refused with an error log.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/plugin/async_operation.h"

namespace Tollivar::IO {

// A write or read that the file system refused or could not do, including a refused path.
class IOException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FileSystemPlugin {
 public:
  // Empty until the first operation sets it to the persistent-data folder; it then stays for
  // the run. Tests that switch data folders must clear it with SetBasePath("").
  static const std::string& BasePath() { return basePath; }
  static void SetBasePath(std::string path) { basePath = std::move(path); }

  // Sets BasePath to the persistent-data folder when it is empty.
  static void SetupBasePath();
  // BasePath, or the streaming-assets folder for a streaming asset.
  static std::string GetBasePath(bool isStreamingAsset);

  // Create the missing folders of filePath and replace the file. Throw IOException when the
  // path is refused or the write fails; Result is true otherwise.
  static std::shared_ptr<AsyncOperation<bool>> WriteAllBytes(const std::vector<uint8_t>& fileBytes,
                                                             const std::string& filePath,
                                                             bool isStreamingAsset);
  static std::shared_ptr<AsyncOperation<bool>> WriteAllText(const std::string& textContent,
                                                            const std::string& filePath);
  // Throws IOException when the path is refused or the file is missing or unreadable.
  static std::shared_ptr<AsyncOperation<std::string>> ReadAllText(const std::string& filePath);
  // Result false for a refused path.
  static std::shared_ptr<AsyncOperation<bool>> FileExists(const std::string& filePath,
                                                          bool isStreamingAsset);
  // Deletes the folder with everything in it. Never throws: Result is false for a missing
  // folder, a refused path or a failed delete.
  static std::shared_ptr<AsyncOperation<bool>> DeleteFolder(const std::string& folderPath);
  // "file:///" + the absolute path, so "file:////..." for the usual absolute base folders.
  // Throws IOException when the path is refused.
  static std::shared_ptr<AsyncOperation<std::string>> GetFullPath(const std::string& filePath,
                                                                  bool isStreamingAsset);

 private:
  static inline std::string basePath;
};

}  // namespace Tollivar::IO
