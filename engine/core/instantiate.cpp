/*
 * Deep-copies live objects, components and templates into the running stage. The public overloads
 * only pack their arguments into a Placement; a helper then builds the copy in a temporary
 * detached scene, through TreeCopier for live originals or Template::Build for templates. Place
 * sets the root transform and hands the finished tree to the stage. That order matters: the
 * creation hooks run during placement, so names, fields and remapped references must be complete
 * by then.
 */
#include "engine/core/instantiate.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/behaviour.h"
#include "engine/core/field_context.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

namespace engine {
namespace {

// Position, rotation and scale of a root in one space; Place receives the same root twice, once in
// local and once in world values.
struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// hasPose takes precedence over keepWorld, and position and rotation are read only when it is set.
// The overloads fill this by position, so the field order must match theirs.
struct Placement {
  Transform* parent = nullptr;
  bool keepWorld = false;
  bool hasPose = false;  // position and rotation given in world space
  Vector3 position;
  Quaternion rotation;
};

// Copies an object tree into a detached scene: first every object and component, then
// the fields, so references into the tree can be remapped to the copies.
class TreeCopier {
 public:
  explicit TreeCopier(Stage& stage)
      : stage_(stage), registry_(TypeRegistry::Global()), ctx_(registry_) {}

  // Fields are copied only once the whole tree exists and is mapped. A component on the root may
  // refer to one on its last child, and Remap would return the original if that child had no copy
  // yet.
  SceneObject* Copy(const SceneObject& original, Scene& scene) {
    SceneObject* root = CopyObject(original, scene, nullptr);
    for (auto& [from, to] : pairs_) {
      // The lookup cannot fail here, because CopyObject adds a pair only after finding the type's
      // info in the same registry.
      const TypeInfo* info = registry_.Find(std::type_index(typeid(*from)));
      info->CopyFields(info->Cast(*from), info->Cast(*to), ctx_);
      if (auto* b = dynamic_cast<const Behaviour*>(from))
        static_cast<Behaviour*>(to)->SetEnabled(b->enabled());
    }
    return root;
  }

  // The copy of an original inside the copied tree, or null.
  Object* CopyOf(const Object& original) const {
    // Remap returns its argument when there is no mapping, so getting the original back means it
    // was not copied. The const_cast only satisfies Remap's signature; nothing is modified.
    Object* mapped = ctx_.Remap(const_cast<Object*>(&original));
    return mapped == &original ? nullptr : mapped;
  }

 private:
  SceneObject* CopyObject(const SceneObject& o, Scene& scene, SceneObject* parent) {
    SceneObject* copy = stage_.CreateObject(o.name, scene, parent);
    copy->tag = o.tag;
    copy->layer = o.layer;
    if (!o.activeSelf()) copy->SetActive(false);
    Transform& t = copy->transform();
    t.SetLocalPosition(o.transform().localPosition());
    t.SetLocalRotation(o.transform().localRotation());
    t.SetLocalScale(o.transform().localScale());
    ctx_.Map(o, *copy);
    ctx_.Map(o.transform(), t);
    for (auto& c : o.components()) {
      // The copy already has its own transform, filled in and mapped above, so adding another
      // component for it would duplicate it.
      if (c.get() == &o.transform()) continue;
      const TypeInfo* info = registry_.Find(std::type_index(typeid(*c)));
      // A skipped component gets no mapping either, so CopyOf returns null for it and Remap leaves
      // a reference to it on the original.
      if (!info || info->kind() != TypeInfo::Kind::Component || !info->CanCreate()) {
        Log::Error("Instantiate: component type " + TypeNameOf(typeid(*c)) + " on '" + o.name +
                       "' is not registered, so it is not copied.",
                   &o);
        continue;
      }
      Component* made = copy->AddComponentInstance(info->Create());
      ctx_.Map(*c, *made);
      pairs_.emplace_back(c.get(), made);
    }
    for (auto& child : o.children()) CopyObject(*child, scene, copy);
    return copy;
  }

  Stage& stage_;
  // Must stay declared before ctx_, which is constructed from it; members are initialised in
  // declaration order.
  const TypeRegistry& registry_;
  CopyContext ctx_;
  std::vector<std::pair<const Component*, Component*>> pairs_;
};

// Gives the copy's root (a root of a detached scene, so its local values are world
// values) its place, then moves it into the live scene, which runs the creation hooks.
void Place(Stage& stage, SceneObject& copy, const Pose& local, const Pose& world,
           const Placement& p) {
  Transform& t = copy.transform();
  SceneObject* parent = p.parent ? &p.parent->sceneObject() : nullptr;
  bool keepWorld = false;
  if (p.hasPose) {
    t.SetLocalScale(local.scale);
    if (p.parent) {
      t.SetLocalPosition(p.parent->InverseTransformPoint(p.position));
      // Takes the parent's rotation out of the wanted world rotation. With a parent turned 90
      // degrees about Y and 120 degrees about Y requested, the local rotation is 30.
      t.SetLocalRotation(Quaternion::Inverse(p.parent->rotation()) * p.rotation);
    } else {
      t.SetLocalPosition(p.position);
      t.SetLocalRotation(p.rotation);
    }
  } else if (!p.parent || p.keepWorld) {
    t.SetLocalPosition(world.position);
    t.SetLocalRotation(world.rotation);
    t.SetLocalScale(world.scale);
    // The copy still has no parent, so the world values were written as local ones. Under a parent
    // the stage must be told to preserve them; in the other branches the values are already
    // relative to the final parent, and the flag stays false.
    keepWorld = p.parent != nullptr;
  } else {
    t.SetLocalPosition(local.position);
    t.SetLocalRotation(local.rotation);
    t.SetLocalScale(local.scale);
  }
  // A parent decides the scene, even when it is not in the active one.
  Scene& target = parent ? *parent->scene() : stage.activeScene();
  stage.Place(copy, target, parent, keepWorld);
}

SceneObject* CopyObject(const SceneObject& original, const Placement& p, TreeCopier& copier,
                        Stage& stage) {
  // Lives only until this function returns, so Place has to move the copy out before then.
  Scene scratch("(instantiating)", Scene::Kind::Detached);
  SceneObject* copy = copier.Copy(original, scratch);
  copy->name = original.name + "(Clone)";
  const Transform& t = original.transform();
  Place(stage, *copy, Pose{t.localPosition(), t.localRotation(), t.localScale()},
        Pose{t.position(), t.rotation(), t.lossyScale()}, p);
  return copy;
}

SceneObject* InstantiateObject(const SceneObject& original, const Placement& p) {
  if (!original.IsAlive()) {
    Log::Error("Instantiate: the original has been destroyed.");
    return nullptr;
  }
  Stage& stage = Stage::Current();
  TreeCopier copier(stage);
  return CopyObject(original, p, copier, stage);
}

Component* InstantiateComponentWith(const Component& original, const Placement& p) {
  if (!original.IsAlive()) {
    Log::Error("Instantiate: the original has been destroyed.");
    return nullptr;
  }
  Stage& stage = Stage::Current();
  TreeCopier copier(stage);
  CopyObject(original.sceneObject(), p, copier, stage);
  // The copier outlives the placement so its map can still be asked for the counterpart. The cast
  // holds because a component is only ever mapped to a component.
  return static_cast<Component*>(copier.CopyOf(original));
}

SceneObject* InstantiateTemplate(const std::shared_ptr<Template>& original, const Placement& p) {
  if (!original) {
    Log::Error("Instantiate: the template is null.");
    return nullptr;
  }
  Stage& stage = Stage::Current();
  Scene scratch("(instantiating)", Scene::Kind::Detached);
  SceneObject* copy = original->Build(scratch);
  if (!copy) return nullptr;
  copy->name += "(Clone)";
  const Transform& t = copy->transform();
  // Nothing stands in the world for a template, so its root values serve as both poses. With a
  // root at (0, 2, 0) and an unrotated, unscaled parent at (5, 0, 0), the copy lands at (5, 2, 0)
  // in the world, or at (0, 2, 0) with keepWorld.
  Pose pose{t.localPosition(), t.localRotation(), t.localScale()};
  Place(stage, *copy, pose, pose, p);
  return copy;
}

}  // namespace

SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool keepWorld) {
  return InstantiateObject(original, Placement{parent, keepWorld, false, {}, {}});
}

SceneObject* Instantiate(const SceneObject& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent) {
  return InstantiateObject(original, Placement{parent, false, true, position, rotation});
}

SceneObject* Instantiate(const std::shared_ptr<Template>& original, Transform* parent,
                         bool keepWorld) {
  return InstantiateTemplate(original, Placement{parent, keepWorld, false, {}, {}});
}

SceneObject* Instantiate(const std::shared_ptr<Template>& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent) {
  return InstantiateTemplate(original, Placement{parent, false, true, position, rotation});
}

// Copies the whole object that owns the component, children included, not the component alone.
Component* InstantiateComponent(const Component& original, Transform* parent, bool keepWorld) {
  return InstantiateComponentWith(original, Placement{parent, keepWorld, false, {}, {}});
}

// keepWorld is passed as false because the given pose is already in world space; the scale still
// comes from the original's local scale.
Component* InstantiateComponent(const Component& original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
  return InstantiateComponentWith(original, Placement{parent, false, true, position, rotation});
}

}  // namespace engine
