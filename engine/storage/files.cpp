/*
 * Reads, writes, lists, moves and deletes files, logging failures and reporting them through the
 * return value instead of throwing file system errors. Both write methods go through AtomicWrite,
 * which fills a temporary beside the target and renames it into place, so a reader finds the old
 * content or the new, not a mixture. Move borrows the same temporary names when it has to copy
 * between file systems. IsWriteTemporary recognises those names, so its test and TemporaryPath
 * must change together.
 */
#include "engine/storage/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string OsReason(int error) {
  return std::strerror(error);
}

void Fail(const std::string& what, const std::string& path, const std::string& reason) {
  Log::Error(what + " " + path + ": " + reason);
}

// Reads the whole file into out (a vector or a string of bytes).
template <typename Buffer>
bool ReadAll(const std::string& path, Buffer& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail("Could not read", path, OsReason(errno));
    return false;
  }
  struct stat info {};
  // The size only saves reallocations; the loop below reads to the end even if the file grows or
  // is not a regular one.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) out.reserve(info.st_size);
  char chunk[64 * 1024];
  while (true) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close may overwrite errno.
      int error = errno;
      ::close(fd);
      Fail("Could not read", path, OsReason(error));
      return false;
    }
    // Zero means end of file, so an empty file succeeds with an empty buffer.
    if (n == 0) break;
    out.insert(out.end(), chunk, chunk + n);
  }
  ::close(fd);
  return true;
}

// write may take only part of the data: if 4 of 10 bytes go out, the next round starts 4 further
// on with 6 left. A size of 0 succeeds without touching data, which may then be null.
bool WriteFully(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The temporary sits next to the target so the rename stays on one file system. The name
// is kept short so a long target name still fits the file system's limit.
std::string TemporaryPath(const fs::path& target) {
  // The process id separates processes and the counter separates calls and threads within one:
  // "save.json" may become ".save.json.tmp123-0".
  static std::atomic<unsigned> counter{0};
  std::string stem = target.filename().string().substr(0, 160);
  std::string name =
      "." + stem + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  return (target.parent_path() / name).string();
}

// Empty counts as no digits, so a name lacking either number is not taken for a temporary.
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Makes the rename itself durable; a failure here only weakens durability, so no log.
void SyncDirectory(const fs::path& dir) {
  // A bare file name has an empty parent, which means the current directory.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool AtomicWrite(const std::string& path, const char* data, size_t size) {
  fs::path target(path);
  // A path such as "saves/" ends here, before any folder is created.
  if (target.filename().empty()) {
    Fail("Could not write", path, "not a file name");
    return false;
  }
  fs::path parent = target.parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
      Fail("Could not create the folder for", path, ec.message());
      return false;
    }
  }
  std::string temporary;
  int fd = -1;
  // Only a name already taken is worth another try, since each try draws a new counter value;
  // other errors end the loop at once.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = TemporaryPath(target);
    // O_EXCL makes open fail on an existing file, so another writer's temporary is never
    // overwritten.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    Fail("Could not write", path, OsReason(errno));
    return false;
  }
  // Holds the first failure; later steps are skipped, except close, which must run either way to
  // release the descriptor.
  int error = 0;
  if (!WriteFully(fd, data, size)) error = errno;
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temporary.c_str());
    Fail("Could not write", path, OsReason(error));
    return false;
  }
  SyncDirectory(parent);
  return true;
}

// Drops the error, so the three queries below answer without logging. Links are followed: a broken
// one counts as missing.
fs::file_status StatusOf(const std::string& path) {
  std::error_code ec;
  return fs::status(path, ec);
}

}  // namespace

// nullopt means the read failed; an empty file gives an empty vector.
std::optional<std::vector<uint8_t>> Files::ReadBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadAll(path, bytes)) return std::nullopt;
  return bytes;
}

std::optional<std::string> Files::ReadText(const std::string& path) {
  std::string text;
  if (!ReadAll(path, text)) return std::nullopt;
  return text;
}

bool Files::WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return AtomicWrite(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool Files::WriteText(const std::string& path, const std::string& text) {
  return AtomicWrite(path, text.data(), text.size());
}

bool Files::Exists(const std::string& path) {
  return fs::exists(StatusOf(path));
}

bool Files::FileExists(const std::string& path) {
  return fs::is_regular_file(StatusOf(path));
}

bool Files::DirectoryExists(const std::string& path) {
  return fs::is_directory(StatusOf(path));
}

bool Files::CreateDirectory(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) {
    Fail("Could not create the folder", path, ec.message());
    return false;
  }
  // create_directories reports no error when a file already holds the name.
  if (!DirectoryExists(path)) {
    Fail("Could not create the folder", path, "a file is in the way");
    return false;
  }
  return true;
}

// A path that does not exist counts as success here, whereas Delete reports it as a failure.
bool Files::DeleteRecursive(const std::string& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) {
    Fail("Could not delete", path, ec.message());
    return false;
  }
  return true;
}

// Removes a single file or an empty folder; a folder with content fails.
bool Files::Delete(const std::string& path) {
  std::error_code ec;
  bool removed = fs::remove(path, ec);
  if (ec) {
    Fail("Could not delete", path, ec.message());
    return false;
  }
  if (!removed) {
    Fail("Could not delete", path, OsReason(ENOENT));
    return false;
  }
  return true;
}

std::vector<std::string> Files::List(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec))
    names.push_back(it->path().filename().string());
  // An error partway drops the names gathered so far, so a partial listing is never returned as
  // complete.
  if (ec) {
    Fail("Could not list", dir, ec.message());
    return {};
  }
  // Directory order is unspecified; sorting by byte value makes it repeatable, with "B" before
  // "a".
  std::sort(names.begin(), names.end());
  return names;
}

bool Files::Move(const std::string& from, const std::string& to) {
  std::error_code ec;
  // Looks at the link itself, so a broken symbolic link can still be moved.
  if (!fs::exists(fs::symlink_status(from, ec))) {
    Fail("Could not move", from, OsReason(ENOENT));
    return false;
  }
  fs::path parent = fs::path(to).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    Fail("Could not create the folder for", to, ec.message());
    return false;
  }
  fs::rename(from, to, ec);
  if (!ec) return true;
  if (ec != std::errc::cross_device_link) {
    Fail("Could not move " + from + " to", to, ec.message());
    return false;
  }
  // Another file system: copy beside the target, rename that into place, and remove the
  // source only once the copy is whole, so a failure leaves both sides as they were.
  std::string temporary = TemporaryPath(fs::path(to));
  fs::copy(from, temporary, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (!ec) fs::rename(temporary, to, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove_all(temporary, ignored);
    Fail("Could not move " + from + " to", to, ec.message());
    return false;
  }
  // The target is already in place, so false from here means the move was made but some or all of
  // the source remains.
  fs::remove_all(from, ec);
  if (ec) {
    Fail("Moved but could not remove", from, ec.message());
    return false;
  }
  return true;
}

bool Files::IsWriteTemporary(const std::string& fileName) {
  if (fileName.size() < 2 || fileName[0] != '.') return false;
  // Searches from the end, since the target's own name may contain ".tmp". In
  // ".save.json.tmp123-0" it finds position 10, leaving "123-0" to split at the dash. Position 0
  // would mean an empty stem.
  size_t tmp = fileName.rfind(".tmp");
  if (tmp == std::string::npos || tmp == 0) return false;
  std::string_view tail = std::string_view(fileName).substr(tmp + 4);
  size_t dash = tail.find('-');
  return dash != std::string_view::npos && AllDigits(tail.substr(0, dash)) &&
         AllDigits(tail.substr(dash + 1));
}

}  // namespace engine
