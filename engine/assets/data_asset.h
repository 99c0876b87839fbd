// DataAsset: an object tree loaded as data (configuration, tables, event lists). It lives
// in its own detached scene for the asset's lifetime: never placed, so no hook runs and
// SceneObject::Find and FindObjectsOfType never see it.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/asset_context.h"
#include "engine/core/field_codec.h"
#include "engine/core/scene_object.h"

namespace engine {

class Scene;

class DataAsset {
 public:
  // Null after logging every error of the file. The name is the file's stem.
  static std::shared_ptr<DataAsset> LoadFile(const std::string& path,
                                             AssetContext* assets = nullptr);
  static std::shared_ptr<DataAsset> FromJson(const nlohmann::json& description, std::string name,
                                             std::string file, AssetContext* assets = nullptr);
  ~DataAsset();
  DataAsset(const DataAsset&) = delete;
  DataAsset& operator=(const DataAsset&) = delete;

  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }
  SceneObject& Root() const { return *root_; }
  // The first T on the root object, or null.
  template <class T>
  T* Get() const {
    return root_->GetComponent<T>();
  }
  // The object at a path below the root ("a/b"; "" is the root), active or not; null when none.
  SceneObject* Find(const std::string& path) const;

 private:
  DataAsset();

  std::string name_;
  std::string file_;
  std::unique_ptr<Scene> scene_;
  SceneObject* root_ = nullptr;
};

template <>
struct AssetTraits<DataAsset> {
  static constexpr const char* kind = "data asset";
  static std::string NameOf(const DataAsset& d) { return d.name(); }
};

}  // namespace engine
