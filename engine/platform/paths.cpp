/*
 * Works out the folders for saved data, streaming assets and resources. Each has an override,
 * where an empty string means none; without one, saved data goes to the user's data folder and the
 * other two lie beside the executable. One mutex guards the overrides and the cached executable
 * folder. It is not recursive, so the getters leave their locked block before calling
 * ExecutableDir, which takes it again.
 */
#include "engine/platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Part of the saved data's default path: after a change, data under the old name is no longer
// found.
constexpr const char* kAppFolder = "zibbo";

struct PathState {
  std::mutex mutex;
  std::string persistentOverride;
  std::string streamingOverride;
  std::string resourcesOverride;
  std::string executableDir;  // cached: the executable does not move while we run
};

PathState& State() {
  static PathState state;
  return state;
}

std::string EnvValue(const char* name) {
  const char* value = std::getenv(name);
  // Building a string from a null pointer is undefined, so an unset variable becomes "", the same
  // as an empty one.
  return value ? std::string(value) : std::string();
}

// Returns "" when neither source names a folder. The password entry lives in storage owned by the
// C library, so its path is copied on return.
std::string HomeDir() {
  std::string home = EnvValue("HOME");
  if (!home.empty()) return home;
  // Without HOME (some service managers) the password entry still names the folder.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}

std::string DefaultPersistentPath() {
  // A relative XDG_DATA_HOME is invalid and must be ignored; it would make the data folder
  // depend on the working directory.
  std::string xdg = EnvValue("XDG_DATA_HOME");
  // With XDG_DATA_HOME=/data this gives /data/zibbo; with only HOME=/home/u the result below is
  // /home/u/.local/share/zibbo.
  if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / kAppFolder).string();
  std::string home = HomeDir();
  if (home.empty()) {
    Log::Error("No home folder is known; keeping app data in the working folder");
    return (fs::path(".") / kAppFolder).string();
  }
  return (fs::path(home) / ".local" / "share" / kAppFolder).string();
}

void EnsureDirectory(const std::string& path) {
  // With an error_code these calls report file system errors without throwing, so a failure costs
  // a log line and the caller still has its path.
  std::error_code ec;
  if (fs::is_directory(path, ec)) return;
  fs::create_directories(path, ec);
  if (ec) Log::Error("Could not create the data folder " + path + ": " + ec.message());
}

std::string ComputeExecutableDir() {
  std::error_code ec;
  // This link names the running binary whatever the working directory is.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    Log::Error("Could not find the executable's folder: " + ec.message());
    fs::path cwd = fs::current_path(ec);
    // current_path clears ec when it succeeds, so ec now tells only about this second attempt.
    return ec ? std::string(".") : cwd.string();
  }
  return exe.parent_path().string();
}

}  // namespace

std::string Paths::PersistentDataPath() {
  std::string path;
  {
    std::lock_guard lock(State().mutex);
    path = State().persistentOverride;
  }
  if (path.empty()) path = DefaultPersistentPath();
  // Checked on each call, so a folder removed while the app runs is made again.
  EnsureDirectory(path);
  return path;
}

void Paths::SetPersistentDataPath(const std::string& path) {
  {
    std::lock_guard lock(State().mutex);
    State().persistentOverride = path;
  }
  if (!path.empty()) EnsureDirectory(path);
}

std::string Paths::StreamingAssetsPath() {
  {
    std::lock_guard lock(State().mutex);
    if (!State().streamingOverride.empty()) return State().streamingOverride;
  }
  return (fs::path(ExecutableDir()) / "StreamingAssets").string();
}

void Paths::SetStreamingAssetsPath(const std::string& path) {
  std::lock_guard lock(State().mutex);
  State().streamingOverride = path;
}

std::string Paths::ResourcesPath() {
  {
    std::lock_guard lock(State().mutex);
    if (!State().resourcesOverride.empty()) return State().resourcesOverride;
  }
  return (fs::path(ExecutableDir()) / "resources").string();
}

void Paths::SetResourcesPath(const std::string& path) {
  std::lock_guard lock(State().mutex);
  State().resourcesOverride = path;
}

std::string Paths::ExecutableDir() {
  std::lock_guard lock(State().mutex);
  // The lock covers both the test and the assignment, so two threads cannot fill the cache at
  // once.
  if (State().executableDir.empty()) State().executableDir = ComputeExecutableDir();
  return State().executableDir;
}

void Paths::ResetForTests() {
  // executableDir is left alone: it is a cached fact, not an override.
  std::lock_guard lock(State().mutex);
  State().persistentOverride.clear();
  State().streamingOverride.clear();
  State().resourcesOverride.clear();
}

}  // namespace engine
