/*
 * Computes world-space values on demand from the local position, rotation and scale, and changes
 * the hierarchy. Nothing world-space is cached: reads walk the parent chain on every call, so
 * their cost grows with depth. World setters convert to parent space and end in the local setters,
 * which mark the change and take a new stamp. Parent changes are handed to the stage, while
 * sibling order is edited directly in the list that owns the object.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"

namespace engine {

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkMoved();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  // Rotate feeds products of earlier rotations back in here, so normalizing stops rounding error
  // from building up.
  localRotation_ = Quaternion::Normalize(q);
  MarkMoved();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
  SetLocalRotation(Quaternion::Euler(degrees));
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkMoved();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetLocalPosition(p);
  SetLocalRotation(q);
}

// With stamps 5 here, 9 on the parent and 7 on the grandparent the result is 9; a later change to
// the grandparent takes a stamp above 9 and becomes the result.
std::uint64_t Transform::GetChangeStamp() const {
  // Stamps only grow, so the greatest in the chain changes whenever any link's does.
  std::uint64_t stamp = stamp_;
  for (const SceneObject* p = sceneObject().parent(); p; p = p->parent())
    stamp = std::max(stamp, p->transform().stamp_);
  return stamp;
}

Transform* Transform::parent() const {
  SceneObject* p = sceneObject().parent();
  return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
  Transform* p = parent();
  // The local position is a point in the parent's space, so the parent's matrix applies, not this
  // transform's own.
  return p ? p->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
  Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  // Ancestors multiply on the left, giving grandparent * parent * local.
  for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
  return q;
}

void Transform::SetRotation(const Quaternion& world) {
  Transform* p = parent();
  SetLocalRotation(p ? Quaternion::Inverse(p->rotation()) * world : world);
}

void Transform::SetEulerAngles(const Vector3& degrees) {
  SetRotation(Quaternion::Euler(degrees));
}

// Multiplies scales per axis and ignores rotation. Under a parent scaled (2, 1, 1), a child scaled
// (3, 1, 1) reports x = 6 even when turned 90 degrees about Z, where its x axis is really
// stretched by 3.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(p->localScale_, s);
  return s;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
  return localToWorldMatrix().inverse();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return localToWorldMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return worldToLocalMatrix().MultiplyPoint3x4(p);
}

// Uses rotation only, so length is kept; TransformVector also applies scale.
Vector3 Transform::TransformDirection(const Vector3& d) const {
  return rotation() * d;
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  return localToWorldMatrix().MultiplyVector(v);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return worldToLocalMatrix().MultiplyVector(v);
}

Vector3 Transform::right() const {
  return rotation() * Vector3::right();
}
Vector3 Transform::up() const {
  return rotation() * Vector3::up();
}
Vector3 Transform::forward() const {
  return rotation() * Vector3::forward();
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
  // The delta is in world units even along local axes: under an unrotated parent of scale 2,
  // moving by 1 changes the local position by 0.5.
  SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool relativeToSelf) {
  Quaternion r = Quaternion::Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world axes.
  if (relativeToSelf)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * rotation());
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  Stage::Current().Reparent(sceneObject(), newParent ? &newParent->sceneObject() : nullptr,
                            keepWorld);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

int Transform::childCount() const {
  return static_cast<int>(sceneObject().children().size());
}

Transform* Transform::GetChild(int index) const {
  auto& children = sceneObject().children();
  if (index < 0 || index >= static_cast<int>(children.size())) {
    Log::Error("Transform child out of bounds: " + std::to_string(index), this);
    return nullptr;
  }
  return &children[index]->transform();
}

// Takes the first matching sibling at each step and never backtracks: if two children are named
// "a" and only the second has "b", "a/b" gives null. An empty name also gives null.
Transform* Transform::Find(const std::string& name) const {
  const Transform* at = this;
  std::stringstream ss(name);
  std::string part;
  bool any = false;
  while (std::getline(ss, part, '/')) {
    any = true;
    Transform* next = nullptr;
    for (auto& c : at->sceneObject().children())
      if (c->name == part) {
        next = &c->transform();
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return any ? const_cast<Transform*>(at) : nullptr;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  auto& holder = Stage::HolderOf(sceneObject());
  for (size_t i = 0; i < holder.size(); ++i)
    if (holder[i].get() == &sceneObject()) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto& holder = Stage::HolderOf(sceneObject());
  int from = GetSiblingIndex();
  int last = static_cast<int>(holder.size()) - 1;
  int to = index < 0 ? 0 : (index > last ? last : index);
  if (from == to) return;
  // The list owns the object, so ownership is taken out before erase, which would otherwise
  // destroy it.
  std::unique_ptr<SceneObject> owned = std::move(holder[from]);
  holder.erase(holder.begin() + from);
  // The target is the final index: moving B from 1 to 3 in A B C D leaves A C D, then gives A C D
  // B.
  holder.insert(holder.begin() + to, std::move(owned));
  if (!sceneObject().parent_) {
    // Roots remember their slot (see Scene::TakeOutRoot).
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
      holder[static_cast<size_t>(i)]->rootIndex_ = static_cast<size_t>(i);
  }
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(static_cast<int>(Stage::HolderOf(sceneObject()).size()) - 1);
}

// Relies on each SetParent call shrinking the child list; otherwise the loop would not end.
void Transform::DetachChildren() {
  while (childCount() > 0) GetChild(childCount() - 1)->SetParent(nullptr, true);
}

}  // namespace engine
