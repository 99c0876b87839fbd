// Component: a piece of data or behaviour that belongs to exactly one scene object.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class Behaviour;
class Collider2D;
class Component;
class SceneObject;
class Transform;
struct Collision2D;

namespace detail {
// The per-frame hooks a behaviour type defines: the stage walks a phase's behaviours
// only when their type overrides its hook, so an empty hook costs nothing per frame.
enum FrameHook : std::uint8_t {
  kFixedUpdateHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  // Any of the 2D collision and trigger hooks: the physics world calls only those types.
  kContactHooks2D = 8,
  kAllFrameHooks = 15,
};
template <class T>
constexpr std::uint8_t FrameHooksOf() {
  // A hook T does not declare (nor any class between it and Behaviour) still has
  // Behaviour's own type; one declared out of reach (private) counts as defined.
  std::uint8_t hooks = 0;
  if constexpr (!requires {
                  requires std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
                })
    hooks |= kFixedUpdateHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; })
    hooks |= kUpdateHook;
  if constexpr (!requires {
                  requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
                })
    hooks |= kLateUpdateHook;
  using CollisionHook = void (Behaviour::*)(const Collision2D&);
  using TriggerHook = void (Behaviour::*)(Collider2D&);
  if constexpr (!requires {
                  requires std::is_same_v<decltype(&T::OnCollisionEnter2D), CollisionHook>;
                  requires std::is_same_v<decltype(&T::OnCollisionStay2D), CollisionHook>;
                  requires std::is_same_v<decltype(&T::OnCollisionExit2D), CollisionHook>;
                  requires std::is_same_v<decltype(&T::OnTriggerEnter2D), TriggerHook>;
                  requires std::is_same_v<decltype(&T::OnTriggerStay2D), TriggerHook>;
                  requires std::is_same_v<decltype(&T::OnTriggerExit2D), TriggerHook>;
                })
    hooks |= kContactHooks2D;
  return hooks;
}
// Whether the component's type defines any of these hooks (see FrameHook).
inline bool DefinesHooks(const Component& component, std::uint8_t hooks);
// Records T's hooks on a component just made as a T (AddComponent, the type registry).
// One made any other way keeps every hook: it is walked in each phase as before.
template <class T>
void NoteFrameHooks(Component& component);
}  // namespace detail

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
  template <class T>
  friend void detail::NoteFrameHooks(Component& component);
  friend bool detail::DefinesHooks(const Component& component, std::uint8_t hooks);
  SceneObject* owner_ = nullptr;
  bool destroying_ = false;
  std::uint8_t frameHooks_ = detail::kAllFrameHooks;
};

template <class T>
void detail::NoteFrameHooks(Component& component) {
  component.frameHooks_ = FrameHooksOf<T>();
}

inline bool detail::DefinesHooks(const Component& component, std::uint8_t hooks) {
  return (component.frameHooks_ & hooks) != 0;
}

}  // namespace engine
