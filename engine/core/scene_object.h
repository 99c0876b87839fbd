// SceneObject: a named node of a scene with a transform, an ordered list of components
// and children in sibling order. Objects are owned by their scene (roots) or parent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Scene;
class Transform;

class SceneObject : public Object {
 public:
  // Creates an active object at the root of the current scene. Inside a scene being built
  // (see Stage::Staging) hooks wait until the tree is placed in a live scene.
  static SceneObject* Create(const std::string& name = "New Object");
  static SceneObject* Create(const std::string& name, Transform* parent);

  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }
  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool CompareTag(const std::string& t) const { return tag == t; }
  std::string DescribeForLog() const override { return name; }

  // Adds a component; its Awake and OnEnable run inside this call when the object is
  // active in a live scene.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    detail::NoteFrameHooks<T>(*component);
    T* raw = component.get();
    AddComponentInstance(std::move(component));
    return raw;
  }
  // Takes ownership of a component made elsewhere (the scene loader, the type registry).
  Component* AddComponentInstance(std::unique_ptr<Component> component);

  // Components in order; a derived type matches its base. Components whose destruction is
  // pending are still found until the end of the frame.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first in sibling order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Changes whenever a component is added to or removed from this object, so a component
  // may keep what it looked up on its object until then.
  uint32_t componentsVersion() const { return componentsVersion_; }

  // The first active object with this name: depth first in sibling order, the current
  // scene's roots in creation order first, then the persistent objects. A name with "/"
  // is a path from a root. Inactive objects are never found.
  static SceneObject* Find(const std::string& name);
  static SceneObject* FindWithTag(const std::string& tag);
  static std::vector<SceneObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class Scene;
  friend class Stage;
  friend class Transform;
  explicit SceneObject(std::string objectName);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren(out, includeInactive);
  }

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  uint32_t componentsVersion_ = 1;
  size_t rootIndex_ = 0;  // slot in its scene's roots while a root (see Scene::TakeOutRoot)
};

// The object, then its descendants depth first in sibling order: references a caller that
// runs hooks checks again before each use.
void CollectTree(SceneObject& object, std::vector<Ref<SceneObject>>& out);

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return owner_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}

}  // namespace engine
