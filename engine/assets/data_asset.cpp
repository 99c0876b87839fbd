/*
 * Builds an object tree from a JSON description and keeps it, with its detached scene, in one
 * shared asset. LoadFile parses the file and leaves the rest to FromJson.
 */
#include "engine/assets/data_asset.h"

#include <filesystem>

#include "engine/core/scene.h"
#include "engine/core/scene_description.h"
#include "engine/core/transform.h"

namespace engine {

// Defined here because destroying scene_ needs the complete Scene, which the header only declares.
DataAsset::DataAsset() = default;
DataAsset::~DataAsset() = default;

std::shared_ptr<DataAsset> DataAsset::LoadFile(const std::string& path, AssetContext* assets) {
  std::optional<nlohmann::json> description = SceneDescription::ParseFile(path);
  if (!description) return nullptr;
  // The stem drops folder and extension: "data/waves.json" is named "waves".
  return FromJson(*description, std::filesystem::path(path).stem().string(), path, assets);
}

std::shared_ptr<DataAsset> DataAsset::FromJson(const nlohmann::json& description, std::string name,
                                               std::string file, AssetContext* assets) {
  auto scene = std::make_unique<Scene>("(data asset) " + name, Scene::Kind::Detached);
  SceneObject* root = SceneDescription::BuildTree(description, *scene, file, assets);
  if (!root) return nullptr;
  std::shared_ptr<DataAsset> asset(new DataAsset());
  asset->name_ = std::move(name);
  asset->file_ = std::move(file);
  // root_ points into this scene, so the asset has to own it.
  asset->scene_ = std::move(scene);
  asset->root_ = root;
  return asset;
}

SceneObject* DataAsset::Find(const std::string& path) const {
  if (path.empty()) return root_;
  Transform* t = root_->transform().Find(path);
  return t ? &t->sceneObject() : nullptr;
}

}  // namespace engine
