// Template: a validated description of an object tree that Instantiate builds copies of.
// It is checked once when it loads (built in a scratch detached scene, no hooks), so
// every copy builds without errors; the assets it names are held for its lifetime.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/asset_context.h"
#include "engine/core/field_codec.h"

namespace engine {

class Scene;
class SceneObject;

class Template {
 public:
  // Null after logging every error of the file. The name is the file's stem.
  static std::shared_ptr<Template> LoadFile(const std::string& path,
                                            AssetContext* assets = nullptr);
  // `name` is what {"asset": name} calls it; `file` prefixes error lines.
  static std::shared_ptr<Template> FromJson(nlohmann::json description, std::string name,
                                            std::string file, AssetContext* assets = nullptr);

  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }
  const nlohmann::json& description() const { return description_; }

  // A new copy of the tree as a root of `detached` (no hooks run). Instantiate places it.
  SceneObject* Build(Scene& detached) const;

 private:
  Template() = default;

  std::string name_;
  std::string file_;
  nlohmann::json description_;
  AssetMap assets_;
};

template <>
struct AssetTraits<Template> {
  static constexpr const char* kind = "template";
  static std::string NameOf(const Template& t) { return t.name(); }
};

}  // namespace engine
