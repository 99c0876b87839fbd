/*
 * Builds a Template by making its tree once in a scratch scene and recording the assets that build
 * looks up. Build later makes the real copies from the stored description and those recorded
 * assets, without the original context.
 */
#include "engine/assets/template.h"

#include <filesystem>

#include "engine/core/scene.h"
#include "engine/core/scene_description.h"

namespace engine {

std::shared_ptr<Template> Template::LoadFile(const std::string& path, AssetContext* assets) {
  std::optional<nlohmann::json> description = SceneDescription::ParseFile(path);
  if (!description) return nullptr;
  return FromJson(std::move(*description), std::filesystem::path(path).stem().string(), path,
                  assets);
}

std::shared_ptr<Template> Template::FromJson(nlohmann::json description, std::string name,
                                             std::string file, AssetContext* assets) {
  RecordingAssetContext recording(assets);
  Scene scratch("(validating) " + file, Scene::Kind::Detached);
  // Must run before the moves below, since it reads both description and file. A failed build
  // leaves no Template behind.
  if (!SceneDescription::BuildTree(description, scratch, file, &recording)) return nullptr;
  std::shared_ptr<Template> t(new Template());
  t->name_ = std::move(name);
  t->file_ = std::move(file);
  t->description_ = std::move(description);
  t->assets_ = std::move(recording.found());
  return t;
}

SceneObject* Template::Build(Scene& detached) const {
  // Names resolve against the assets recorded in FromJson.
  FixedAssetContext assets(assets_);
  return SceneDescription::BuildTree(description_, detached, file_, &assets);
}

}  // namespace engine
