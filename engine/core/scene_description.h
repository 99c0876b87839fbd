// Scene files, templates and data assets: one JSON shape for an object tree.
//
//   {"name": "Door", "tag": "Untagged", "layer": 0, "active": true,
//    "transform": {"position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z]},
//    "components": [{"type": "TypeName", "<field>": <value>, ...}],
//    "children": [<node>, ...]}
//
// Every key is optional except a component's "type"; a behaviour also takes "enabled".
// A scene file's top node is the scene: {"name": "SceneName", "children": [<root node>]}.
// References are {"ref": "path", "component": "Type"} (see ReadContext), assets
// {"asset": "name"}, null is no reference. Loading is two-phase: every object and
// component is created in a detached scene first, then fields and references are read
// against the complete tree. No hook runs until the caller places the tree in a live
// scene. Each error is logged as "<file>: <JSON pointer>: <what>", all of them, and a
// description with errors does not load.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

class AssetContext;
class Scene;
class SceneObject;

class SceneDescription {
 public:
  // Reads and parses a JSON file; a syntax error is logged with the file and its line,
  // nesting deeper than kMaxTreeDepth with the file. Safe to call off the main thread.
  static std::optional<nlohmann::json> ParseFile(const std::string& path);

  // A detached scene named after the top node's "name", else the file's stem; null after
  // logging every error. Make it current with Stage::ReplaceActiveScene.
  static std::unique_ptr<Scene> BuildScene(const nlohmann::json& description,
                                           const std::string& file, AssetContext* assets = nullptr);

  // One object tree (a template or data asset) built as a new root of `detached`; paths
  // in its references start at its root. Null after logging every error; nothing is
  // added to `detached` then.
  static SceneObject* BuildTree(const nlohmann::json& node, Scene& detached,
                                const std::string& file, AssetContext* assets = nullptr);

  // The tree in the same shape; references outside it are written as null. Components of
  // unregistered types are left out with a warning.
  static nlohmann::json ToJson(const SceneObject& root);
};

}  // namespace engine
