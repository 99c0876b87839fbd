// Resources: assets packed with the app, under Paths::ResourcesPath(). A resource path is
// "A/B/Name" without extension; anything that could leave the folder ("..", absolute,
// empty parts) is refused with an error log. A missing resource gives null without a log,
// so callers decide whether that is an error. Loaded assets are shared: while anyone
// holds one, loading the same path again returns the same object. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Resources {
 public:
  // Template and DataAsset read "<path>.json"; other kinds need a loader (SetLoader).
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadAsset(typeid(T), path));
  }
  static std::shared_ptr<void> LoadAsset(std::type_index kind, const std::string& path);

  // The first of "<path>.txt", ".xml", ".json", ".bytes" that exists.
  static std::optional<std::string> LoadText(const std::string& path);
  static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path);

  // Reads one kind of asset. `file` is the resource's full path without extension
  // (already checked to stay inside the folder) and `path` the resource path it was asked
  // by. Returns null without a log when nothing is there, null after logging when it
  // cannot be loaded.
  using Loader =
      std::function<std::shared_ptr<void>(const std::string& file, const std::string& path)>;
  static void SetLoader(std::type_index kind, Loader loader);
};

}  // namespace engine
