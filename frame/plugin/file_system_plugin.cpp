/*
 * Each operation picks a base folder, joins the caller's relative path to it through SafePath,
 * does the file work at once and wraps the outcome in an operation already marked done. The base
 * path is shared static state, filled on first use. Reads, writes and GetFullPath throw
 * IOException for a refused path, while FileExists and DeleteFolder answer false.
 */
#include "frame/plugin/file_system_plugin.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/storage/files.h"
#include "engine/storage/safe_path.h"

namespace Tollivar::IO {
namespace {

std::string WithForwardSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The joined path, or none (logged by SafePath) when the relative path leaves the base.
std::optional<std::string> Resolve(const std::string& base, const std::string& relativePath) {
  return engine::SafePath::Join(base, WithForwardSlashes(relativePath));
}

// For operations that cannot go on without a path; those that answer false instead call Resolve
// directly.
std::string ResolveOrThrow(const std::string& base, const std::string& relativePath) {
  std::optional<std::string> fullPath = Resolve(base, relativePath);
  if (!fullPath) throw IOException("Refused path: " + relativePath);
  return *fullPath;
}

template <class T>
std::shared_ptr<AsyncOperation<T>> Completed(T result) {
  // The result goes in before the done flag, so an operation that reads as done already holds its
  // result.
  auto operation = std::make_shared<AsyncOperation<T>>();
  operation->SetResult(std::move(result));
  operation->SetDone(true);
  return operation;
}

// Creates the folders of the "/"-separated pieces of filePath (as the caller wrote it),
// one log line each. A path written with "\" only has no such pieces; the write itself
// still creates whatever parents are missing.
void CreateFolders(const std::string& base, const std::string& filePath) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // "a//b/c.txt" gives "a", "b" and "c.txt": the empty piece is skipped. The last round sets start
  // to size + 1, which ends the loop.
  while (start <= filePath.size()) {
    size_t slash = filePath.find('/', start);
    if (slash == std::string::npos) slash = filePath.size();
    if (slash > start) pieces.push_back(filePath.substr(start, slash - start));
    start = slash + 1;
  }
  std::string folder = base;
  // The last piece is the file name and gets no folder. Writing i + 1 < size, not i < size - 1,
  // keeps an empty list from wrapping the unsigned count.
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    folder += "/" + WithForwardSlashes(pieces[i]);
    engine::Log::Info(pieces[i] + " -> " + folder);
    if (!engine::Files::DirectoryExists(folder) && !engine::Files::CreateDirectory(folder))
      throw IOException("Could not create folder: " + folder);
  }
}

// Exactly one of bytes and text is set; text is dereferenced whenever bytes is null.
std::shared_ptr<AsyncOperation<bool>> Write(const std::string& base, const std::string& filePath,
                                            const std::vector<uint8_t>* bytes,
                                            const std::string* text) {
  // Must come before CreateFolders, which joins the pieces without checking them: a refused path
  // throws here, before any folder is made.
  std::string fullPath = ResolveOrThrow(base, filePath);
  engine::Log::Info("FullPath:" + fullPath);
  CreateFolders(base, filePath);
  bool written = bytes ? engine::Files::WriteBytes(fullPath, *bytes)
                       : engine::Files::WriteText(fullPath, *text);
  if (!written) throw IOException("Could not write file: " + fullPath);
  return Completed(true);
}

}  // namespace

void FileSystemPlugin::SetupBasePath() {
  // A path given through SetBasePath is kept; only an empty one is replaced.
  if (basePath.empty()) basePath = engine::Paths::PersistentDataPath();
}

std::string FileSystemPlugin::GetBasePath(bool isStreamingAsset) {
  SetupBasePath();
  return isStreamingAsset ? engine::Paths::StreamingAssetsPath() : basePath;
}

std::shared_ptr<AsyncOperation<bool>> FileSystemPlugin::WriteAllBytes(
    const std::vector<uint8_t>& fileBytes, const std::string& filePath, bool isStreamingAsset) {
  return Write(GetBasePath(isStreamingAsset), filePath, &fileBytes, nullptr);
}

std::shared_ptr<AsyncOperation<bool>> FileSystemPlugin::WriteAllText(const std::string& textContent,
                                                                     const std::string& filePath) {
  return Write(GetBasePath(false), filePath, nullptr, &textContent);
}

std::shared_ptr<AsyncOperation<std::string>> FileSystemPlugin::ReadAllText(
    const std::string& filePath) {
  std::string fullPath = ResolveOrThrow(GetBasePath(false), filePath);
  std::optional<std::string> text = engine::Files::ReadText(fullPath);
  // Tests for none, not for empty text.
  if (!text) throw IOException("Could not read file: " + fullPath);
  return Completed(std::move(*text));
}

std::shared_ptr<AsyncOperation<bool>> FileSystemPlugin::FileExists(const std::string& filePath,
                                                                   bool isStreamingAsset) {
  std::optional<std::string> fullPath = Resolve(GetBasePath(isStreamingAsset), filePath);
  // A refused path stops at the first operand, so the file system is not asked.
  return Completed(fullPath && engine::Files::FileExists(*fullPath));
}

std::shared_ptr<AsyncOperation<bool>> FileSystemPlugin::DeleteFolder(
    const std::string& folderPath) {
  std::optional<std::string> fullPath = Resolve(GetBasePath(false), folderPath);
  if (!fullPath || !engine::Files::DirectoryExists(*fullPath)) return Completed(false);
  return Completed(engine::Files::DeleteRecursive(*fullPath));
}

std::shared_ptr<AsyncOperation<std::string>> FileSystemPlugin::GetFullPath(
    const std::string& filePath, bool isStreamingAsset) {
  // Only builds the text; whether the file exists is not checked.
  return Completed("file:///" + ResolveOrThrow(GetBasePath(isStreamingAsset), filePath));
}

}  // namespace Tollivar::IO
