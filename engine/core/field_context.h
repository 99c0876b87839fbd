// What a field codec works with: ReadContext while a description is read (errors at
// their JSON pointer, reference targets, asset lookup), WriteContext while a tree is
// written back, CopyContext while a tree is copied (originals mapped to their copies).
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class AssetContext;
class Component;
class Scene;
class SceneObject;
class TypeRegistry;

class ReadContext {
 public:
  // `assets` null means the packed resources only.
  ReadContext(const TypeRegistry& registry, std::string file, AssetContext* assets);

  const TypeRegistry& registry() const { return registry_; }
  const std::string& file() const { return file_; }
  AssetContext& assets() const { return *assets_; }

  // Moves the JSON pointer one step down for the life of the scope.
  class Scope {
   public:
    explicit Scope(ReadContext& ctx) : ctx_(&ctx) {}
    Scope(Scope&& other) noexcept : ctx_(other.ctx_) { other.ctx_ = nullptr; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() {
      if (ctx_) ctx_->pointer_.pop_back();
    }

   private:
    ReadContext* ctx_;
  };
  [[nodiscard]] Scope At(std::string_view key);
  [[nodiscard]] Scope At(size_t index);
  // The JSON pointer of the value being read ("" for the top of the document).
  std::string Pointer() const;
  const std::vector<std::string>& pointerParts() const { return pointer_; }
  void SetPointerParts(std::vector<std::string> parts) { pointer_ = std::move(parts); }

  // Logs "<file>: <pointer>: <what>" as an error; the description then fails to load.
  void Error(std::string_view what);
  int errorCount() const { return errors_; }

  // Where reference paths start. With a root (template, data asset) a path names objects
  // below it and "" is the root itself; without one (a scene) its first part names a root
  // object of `scene`.
  void SetReferenceBase(SceneObject* root, Scene* scene) {
    root_ = root;
    scene_ = scene;
  }

  // `value` is null (no target, no error) or {"ref": "path"}. Null after logging when the
  // reference is malformed or names no object.
  SceneObject* ResolveObject(const nlohmann::json& value);
  // `value` is null or {"ref": "path", "component": "Type"}; without "component", the first
  // component for which `fits` holds. `wanted` names the field's type in errors.
  Component* ResolveComponent(const nlohmann::json& value, const std::string& wanted,
                              bool (*fits)(const Component&));
  // `value` is null or {"asset": "name"}; `kindName` ("template") is used in errors.
  std::shared_ptr<void> ResolveAsset(const nlohmann::json& value, std::type_index kind,
                                     const char* kindName);

  // A readable description of a JSON value's kind for errors ("a string", "null").
  static std::string KindOf(const nlohmann::json& value);

 private:
  // Parses {"ref": ..., "component": ...}; false after logging when malformed.
  bool ParseRef(const nlohmann::json& value, std::string& path, const std::string** component);
  SceneObject* FindPath(const std::string& path);

  const TypeRegistry& registry_;
  std::string file_;
  AssetContext* assets_;
  std::vector<std::string> pointer_;
  int errors_ = 0;
  SceneObject* root_ = nullptr;
  Scene* scene_ = nullptr;
};

class WriteContext {
 public:
  // References are written as paths relative to `root`.
  WriteContext(const TypeRegistry& registry, const SceneObject& root)
      : registry_(registry), root_(root) {}
  const TypeRegistry& registry() const { return registry_; }

  // {"ref": path} for an object, {"ref": path, "component": "Type"} for a component, null
  // for no target. A target outside the written tree cannot be named: null and a warning.
  nlohmann::json RefTo(const Object* target) const;

 private:
  const TypeRegistry& registry_;
  const SceneObject& root_;
};

class CopyContext {
 public:
  explicit CopyContext(const TypeRegistry& registry) : registry_(registry) {}
  const TypeRegistry& registry() const { return registry_; }

  void Map(const Object& original, Object& copy) { copies_[&original] = &copy; }
  // The copy of `target` when it lies inside the copied tree, else `target` itself.
  Object* Remap(Object* target) const {
    auto it = copies_.find(target);
    return it == copies_.end() ? target : it->second;
  }
  template <class T>
  Ref<T> Remap(const Ref<T>& ref) const {
    T* target = ref.get();
    if (!target) return {};
    return Ref<T>(dynamic_cast<T*>(Remap(static_cast<Object*>(target))));
  }

 private:
  const TypeRegistry& registry_;
  std::unordered_map<const Object*, Object*> copies_;
};

}  // namespace engine
