// Component: a piece of data or behaviour that belongs to exactly one scene object.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class SceneObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  // The object this component is on. Valid for the component's whole life.
  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;
  std::string DescribeForLog() const override;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // True while destruction is requested for the end of the frame (or done).
  bool IsDestroying() const { return destroying_; }

 private:
  friend class SceneObject;
  friend class Stage;
  SceneObject* owner_ = nullptr;
  bool destroying_ = false;
};

}  // namespace engine
