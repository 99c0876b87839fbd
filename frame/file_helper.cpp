#include "frame/file_helper.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "engine/core/log.h"
#include "engine/storage/files.h"

namespace {

constexpr std::string_view kJarPrefix = "jar:file:";

bool IsJarUrl(const std::string& path) {
  return path.starts_with(kJarPrefix);
}

// The local path a "jar:file:" URL names ("jar:file:///a/b" names "///a/b", which the
// file system reads as "/a/b").
std::string JarTarget(const std::string& url) {
  return url.substr(kJarPrefix.size());
}

// Reads the file a "jar:file:" URL names. The engine's readers log in their own words; a
// packed file's failure has its own message, so this one only reports the reason.
template <class Buffer>
bool ReadJar(const std::string& url, Buffer& out, std::string& error) {
  const int fd = ::open(JarTarget(url).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  char chunk[64 * 1024];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);  // e.g. a folder: "Is a directory"
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), chunk, chunk + n);
  }
  ::close(fd);
  return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> FileHelper::ReadFileContentAsByteArray(
    const std::string& filePath) {
  if (!IsJarUrl(filePath)) return engine::Files::ReadBytes(filePath);
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadJar(filePath, bytes, error)) {
    engine::Log::Error("Error reading file as byte from jar. Error:" + error +
                       " Path: " + filePath);
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> FileHelper::ReadFileContentAsText(const std::string& filePath) {
  if (!IsJarUrl(filePath)) return engine::Files::ReadText(filePath);
  std::string text;
  std::string error;
  if (!ReadJar(filePath, text, error)) {
    engine::Log::Error("Error reading file as txt from jar. Error:" + error + " Path: " + filePath);
    return std::nullopt;
  }
  return text;
}

bool FileHelper::FileExists(const std::string& filePath) {
  return engine::Files::FileExists(IsJarUrl(filePath) ? JarTarget(filePath) : filePath);
}
