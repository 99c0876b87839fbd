/*
 * Turns JSON descriptions into object trees and object trees back into JSON. Building takes two
 * passes over one TreeBuilder: Create makes the objects and components and queues each component,
 * then BindFields fills the queued ones once the whole tree exists. Errors are counted in the
 * shared ReadContext rather than ending the build, so one run reports as many as it can, and the
 * count decides at the end whether the result is kept. Trees are built in detached scenes, and
 * both build functions need a current stage. WriteNode produces the same keys that Create reads.
 */
#include "engine/core/scene_description.h"

#include <filesystem>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/field_codec.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/core/tree_text.h"
#include "engine/core/type_registry.h"
#include "engine/storage/files.h"

namespace engine {
namespace {

using nlohmann::json;

// Builds object trees from nodes: objects and components first (Create), then their
// fields and references against the complete tree (BindFields).
class TreeBuilder {
 public:
  TreeBuilder(Stage& stage, const std::string& file, AssetContext* assets)
      : stage_(stage), ctx_(TypeRegistry::Global(), file, assets) {}

  ReadContext& ctx() { return ctx_; }

  // Makes one object and, by recursion, its subtree. Returns null only when the node is not a JSON
  // object; a bad key or value inside it is reported through the context and the rest of the node
  // is still read.
  SceneObject* Create(const json& node, Scene& scene, SceneObject* parent) {
    if (!node.is_object()) {
      ctx_.Error("expected an object node, got " + ReadContext::KindOf(node));
      return nullptr;
    }
    std::string name = "New Object";
    // Looked up ahead of the loop because CreateObject needs the name; the loop then skips the
    // key. Without one the object is called "New Object".
    if (auto it = node.find("name"); it != node.end()) {
      auto at = ctx_.At("name");
      detail::ReadString(*it, name, ctx_);
    }
    SceneObject* object = stage_.CreateObject(name, scene, parent);
    // The JSON library keeps object keys sorted, not in file order, so "children" comes before
    // "components" and a child's components are queued ahead of its parent's. Nothing in this loop
    // may rely on the order in the file.
    for (auto& [key, value] : node.items()) {
      auto at = ctx_.At(key);
      if (key == "name") {
        continue;
      } else if (key == "tag") {
        detail::ReadString(value, object->tag, ctx_);
      } else if (key == "layer") {
        int layer = object->layer;
        // The count before and after shows whether ReadInt failed, so a value that could not be
        // read is not also reported as out of range. 31 is stored; 32 is reported and the object
        // keeps its layer.
        int before = ctx_.errorCount();
        detail::ReadInt(value, layer, ctx_);
        if (ctx_.errorCount() == before && (layer < 0 || layer > 31))
          ctx_.Error("layer " + std::to_string(layer) + " is outside 0..31");
        else
          object->layer = layer;
      } else if (key == "active") {
        bool active = true;
        detail::ReadBool(value, active, ctx_);
        object->SetActive(active);
      } else if (key == "transform") {
        ReadTransform(value, object->transform());
      } else if (key == "components") {
        if (!value.is_array()) {
          ctx_.Error("expected an array of components, got " + ReadContext::KindOf(value));
          continue;
        }
        for (size_t i = 0; i < value.size(); ++i) {
          auto item = ctx_.At(i);
          CreateComponent(value[i], *object);
        }
      } else if (key == "children") {
        if (!value.is_array()) {
          ctx_.Error("expected an array of objects, got " + ReadContext::KindOf(value));
          continue;
        }
        for (size_t i = 0; i < value.size(); ++i) {
          auto item = ctx_.At(i);
          Create(value[i], scene, object);
        }
      } else {
        ctx_.Error("unknown key '" + key + "'");
      }
    }
    return object;
  }

  // Runs after the last Create, because a reference may name an object or component that comes
  // later in the description than the one holding it.
  void BindFields() {
    for (Pending& p : pending_) {
      // Create has long left this node, so its place is put back for error messages. The first
      // component of the third child has the parts children, 2, components, 0.
      ctx_.SetPointerParts(p.pointer);
      void* self = p.info->Cast(*p.component);
      for (auto& [key, value] : p.node->items()) {
        if (key == "type") continue;
        auto at = ctx_.At(key);
        // A registered field goes first, so a behaviour type that registers its own "enabled"
        // reads it itself. Otherwise the key sets the behaviour's switch, and on a component that
        // is not a behaviour it is an unknown field.
        if (p.info->ReadField(key, value, self, ctx_)) continue;
        if (auto* b = dynamic_cast<Behaviour*>(p.component); b && key == "enabled") {
          bool enabled = b->enabled();
          detail::ReadBool(value, enabled, ctx_);
          b->SetEnabled(enabled);
          continue;
        }
        ctx_.Error("unknown field '" + key + "' of " + p.info->name());
      }
    }
    // Emptied so that another call cannot bind the same components twice; the place is reset too,
    // or later errors would point at the last component.
    pending_.clear();
    ctx_.SetPointerParts({});
  }

 private:
  // A component waiting for its fields. The node points into the caller's JSON, which must stay
  // alive and unchanged until BindFields has run.
  struct Pending {
    const json* node;
    Component* component;
    const TypeInfo* info;
    std::vector<std::string> pointer;
  };

  // Each value starts from the transform's current one, so a key left out of the description
  // changes nothing.
  void ReadTransform(const json& value, Transform& t) {
    if (!value.is_object()) {
      ctx_.Error("expected a transform object, got " + ReadContext::KindOf(value));
      return;
    }
    for (auto& [key, item] : value.items()) {
      auto at = ctx_.At(key);
      if (key == "position") {
        Vector3 p = t.localPosition();
        FieldCodec<Vector3>::Read(item, p, ctx_);
        t.SetLocalPosition(p);
      } else if (key == "rotation") {
        Quaternion q = t.localRotation();
        FieldCodec<Quaternion>::Read(item, q, ctx_);
        t.SetLocalRotation(q);
      } else if (key == "scale") {
        Vector3 s = t.localScale();
        FieldCodec<Vector3>::Read(item, s, ctx_);
        t.SetLocalScale(s);
      } else {
        ctx_.Error("unknown transform key '" + key + "'");
      }
    }
  }

  // Checks the entry and adds the bare component; its fields are left to BindFields. An entry that
  // fails a check adds no component and queues nothing.
  void CreateComponent(const json& value, SceneObject& object) {
    if (!value.is_object()) {
      ctx_.Error("expected a component object, got " + ReadContext::KindOf(value));
      return;
    }
    auto type = value.find("type");
    if (type == value.end()) {
      ctx_.Error("a component needs a \"type\"");
      return;
    }
    auto at = ctx_.At("type");
    if (!type->is_string()) {
      ctx_.Error("expected a component type name, got " + ReadContext::KindOf(*type));
      return;
    }
    const std::string& name = type->get_ref<const std::string&>();
    const TypeInfo* info = ctx_.registry().Find(name);
    // A name registered for some other kind of type gets the same error as a name that is not
    // registered at all.
    if (!info || info->kind() != TypeInfo::Kind::Component) {
      ctx_.Error("unknown component type '" + name + "'");
      return;
    }
    if (!info->CanCreate()) {
      ctx_.Error("component type '" + name + "' cannot be created (it is abstract)");
      return;
    }
    Component* component = object.AddComponentInstance(info->Create());
    std::vector<std::string> pointer = ctx_.pointerParts();
    pointer.pop_back();  // the component, not its "type"
    pending_.push_back(Pending{&value, component, info, std::move(pointer)});
  }

  Stage& stage_;
  ReadContext ctx_;
  std::vector<Pending> pending_;
};

// Logs and returns null when no stage is current; both build functions then give up before they
// create anything.
Stage* StageFor(const std::string& file) {
  Stage* stage = Stage::CurrentOrNull();
  if (!stage) Log::Error(file + ": cannot build objects without a running stage.");
  return stage;
}

// Writes one object and recurses into its children in their order. Empty component and child lists
// are left out, which Create reads the same as empty arrays.
json WriteNode(const SceneObject& o, WriteContext& w) {
  json out;
  out["name"] = o.name;
  out["tag"] = o.tag;
  out["layer"] = o.layer;
  out["active"] = o.activeSelf();
  const Transform& t = o.transform();
  out["transform"] = {{"position", FieldCodec<Vector3>::Write(t.localPosition(), w)},
                      {"rotation", FieldCodec<Quaternion>::Write(t.localRotation(), w)},
                      {"scale", FieldCodec<Vector3>::Write(t.localScale(), w)}};
  json components = json::array();
  for (auto& c : o.components()) {
    // The transform is one of the components but has already been written under its own key.
    if (c.get() == &o.transform()) continue;
    // Looked up by the dynamic type, so a class that is not registered itself is left out with a
    // warning, even if its base is registered.
    const TypeInfo* info = w.registry().Find(std::type_index(typeid(*c)));
    if (!info) {
      Log::Warning("Component type " + TypeNameOf(typeid(*c)) + " on '" + o.name +
                   "' is not registered and is not written.");
      continue;
    }
    json cj{{"type", info->name()}};
    info->WriteFields(info->Cast(*c), cj, w);
    // Added only when the type's own fields did not write the key, which mirrors the order of the
    // checks in BindFields.
    if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !cj.contains("enabled"))
      cj["enabled"] = b->enabled();
    components.push_back(std::move(cj));
  }
  if (!components.empty()) out["components"] = std::move(components);
  json children = json::array();
  for (auto& child : o.children()) children.push_back(WriteNode(*child, w));
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}

}  // namespace

// Returns nothing when the file cannot be read or does not parse; only the parse error is logged
// here.
std::optional<json> SceneDescription::ParseFile(const std::string& path) {
  std::optional<std::string> text = Files::ReadText(path);
  if (!text) return std::nullopt;
  std::string error;
  std::optional<json> parsed = ParseJson(*text, error);
  if (!parsed) Log::Error(path + ": JSON " + error);
  return parsed;
}

std::unique_ptr<Scene> SceneDescription::BuildScene(const json& description,
                                                    const std::string& file, AssetContext* assets) {
  Stage* stage = StageFor(file);
  if (!stage) return nullptr;
  TreeBuilder builder(*stage, file, assets);
  ReadContext& ctx = builder.ctx();
  if (!description.is_object()) {
    ctx.Error("expected a scene object, got " + ReadContext::KindOf(description));
    return nullptr;
  }
  // The name falls back to the file name without its extension: "levels/intro.json" gives "intro".
  std::string name = std::filesystem::path(file).stem().string();
  if (auto it = description.find("name"); it != description.end()) {
    auto at = ctx.At("name");
    detail::ReadString(*it, name, ctx);
  }
  auto scene = std::make_unique<Scene>(name, Scene::Kind::Detached);
  scene->path = file;
  for (auto& [key, value] : description.items()) {
    auto at = ctx.At(key);
    if (key == "name") continue;
    if (key == "children") {
      if (!value.is_array()) {
        ctx.Error("expected an array of objects, got " + ReadContext::KindOf(value));
        continue;
      }
      for (size_t i = 0; i < value.size(); ++i) {
        auto item = ctx.At(i);
        builder.Create(value[i], *scene, nullptr);
      }
    } else if (key == "components") {
      ctx.Error("a scene has no components; put them on a root object");
    } else {
      ctx.Error("unknown key '" + key + "'");
    }
  }
  // Must come before BindFields, which reads the references; a whole scene has no single root, so
  // only the scene is given.
  ctx.SetReferenceBase(nullptr, scene.get());
  builder.BindFields();
  // A scene with errors is dropped here; it was never live, so no hook has run.
  if (ctx.errorCount() > 0) return nullptr;
  return scene;
}

// Returns a pointer that the caller does not own, or null on any error. On failure the half-built
// tree dies with the scratch scene.
SceneObject* SceneDescription::BuildTree(const json& node, Scene& detached, const std::string& file,
                                         AssetContext* assets) {
  Stage* stage = StageFor(file);
  if (!stage) return nullptr;
  // Built aside, so a tree with errors never touches `detached`.
  Scene scratch("(building) " + file, Scene::Kind::Detached);
  TreeBuilder builder(*stage, file, assets);
  SceneObject* root = builder.Create(node, scratch, nullptr);
  if (!root) return nullptr;
  builder.ctx().SetReferenceBase(root, &scratch);
  builder.BindFields();
  if (builder.ctx().errorCount() > 0) return nullptr;
  // The root has to leave the scratch scene before the return, since that scene destroys whatever
  // it still holds when it goes out of scope.
  stage->Place(*root, detached, nullptr, false);
  return root;
}

// Covers the root and what lies below it; parents and siblings are not written.
json SceneDescription::ToJson(const SceneObject& root) {
  WriteContext w(TypeRegistry::Global(), root);
  return WriteNode(root, w);
}

}  // namespace engine
