// Where the app's files live: the writable per-user data folder, the read-only folders
// installed next to the executable, and overrides for the runtime's options and for tests.
#pragma once

#include <string>

namespace engine {

class Paths {
 public:
  // $XDG_DATA_HOME/zibbo, else $HOME/.local/share/zibbo, or the override. The folder is
  // created when missing, on every call, so a caller may write into it at once.
  static std::string PersistentDataPath();
  // The override is created when missing. An empty path clears it.
  static void SetPersistentDataPath(const std::string& path);

  // <executable dir>/StreamingAssets, or the override. Read-only: never write here.
  static std::string StreamingAssetsPath();
  static void SetStreamingAssetsPath(const std::string& path);

  // <executable dir>/resources, or the override.
  static std::string ResourcesPath();
  static void SetResourcesPath(const std::string& path);

  // The folder holding the running executable (from /proc/self/exe).
  static std::string ExecutableDir();

  // Clears every override; the environment is read again on the next call.
  static void ResetForTests();
};

}  // namespace engine
