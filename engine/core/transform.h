// Transform: position, rotation and scale of a scene object relative to its parent, the
// world values derived from them, and the parent/child links (children in sibling order).
// Euler angles are in degrees, applied Z first, then X, then Y, and read back in 0..360.
#pragma once

#include <string>

#include "engine/core/change_stamp.h"
#include "engine/core/component.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class Transform : public Component {
 public:
  Transform() = default;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& degrees);
  // World scale as far as a scale can describe it (exact without skewing rotations).
  Vector3 lossyScale() const;
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;
  Vector3 right() const;
  Vector3 up() const;
  Vector3 forward() const;
  // Moves in world space, or in local axes when relativeToSelf.
  void Translate(const Vector3& delta, bool relativeToSelf = true);
  void Rotate(const Vector3& eulerDegrees, bool relativeToSelf = true);

  Transform* parent() const;
  // keepWorld true keeps the world position, rotation and scale; false keeps the local
  // values. A parent in another scene moves the object into that scene. Setting a parent
  // that is this transform or one of its descendants is refused with an error log.
  void SetParent(Transform* newParent, bool keepWorld = true);
  Transform* root() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  // The child with this name (or path "a/b"), active or not.
  Transform* Find(const std::string& name) const;
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  // Set by every change of this transform's local values; the app clears it.
  bool hasChanged = true;

  // Differs from every earlier reading whenever the world matrix may have changed: a
  // local position, rotation or scale set here or on any ancestor, or a re-parenting of
  // this transform or an ancestor (see NextChangeStamp). Costs one step per ancestor.
  std::uint64_t GetChangeStamp() const;

 private:
  friend class Stage;
  void MarkMoved() {
    hasChanged = true;
    stamp_ = NextChangeStamp();
  }

  // The stamp of this transform's own last change; the chain's greatest is the answer.
  std::uint64_t stamp_ = NextChangeStamp();
  Vector3 localPosition_ = Vector3::zero();
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_ = Vector3::one();
};

}  // namespace engine
