// RectTransform: places a screen-space UI object as a rectangle inside its parent's
// rectangle, from anchors, a pivot, an anchored position and a size delta.
//
// The object's Transform stays the single source of its world matrix: RectTransform
// writes the Transform's local x and y (z, rotation and scale are left alone) as
//   localPosition.xy = anchor reference + anchoredPosition,
// where the anchor reference is the point of the parent's rectangle (in the parent's
// local space) at lerp(anchorMin, anchorMax, pivot). It writes at once when one of its
// values changes (then re-places its descendants, whose reference may have moved), when
// the component wakes, and in each canvas layout pass (before touches are ray-cast and
// before drawing), which also follows a resized parent or screen.
//
// Code may move a UI object through its Transform instead (position, localPosition): the
// next read of anchoredPosition or the next layout pass takes the new local position over
// as the anchored position. After a parent change the local position is kept as it is
// (SetParent with keepWorld false) unless it was changed (keepWorld true): the anchored
// position is then measured against the new parent.
#pragma once

#include <array>

#include "engine/core/behaviour.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
class TypeRegistry;
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace engine

namespace engine::ui {

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Behaviour {
 public:
  RectTransform() = default;

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vector2& v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vector2& v);
  // Normalised in the own rectangle: (0, 0) bottom-left, (0.5, 0.5) centre.
  Vector2 pivot() const { return pivot_; }
  void SetPivot(const Vector2& v);
  // The pivot's offset from the anchor reference, in the parent's local units.
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(const Vector2& v);
  // The size minus the anchors' span of the parent's size (the size itself for point
  // anchors).
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vector2& v);
  // Offsets of the lower-left and upper-right corners from their anchors.
  Vector2 offsetMin() const;
  void SetOffsetMin(const Vector2& v);
  Vector2 offsetMax() const;
  void SetOffsetMax(const Vector2& v);

  // The rectangle in the object's local space: its origin is the pivot.
  Rect rect() const;
  // Sets the width (Horizontal) or height (Vertical) by changing sizeDelta only: the
  // anchors stay and the pivot stays put.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Corners in world space, clockwise from bottom-left: bottom-left, top-left, top-right,
  // bottom-right. For objects on an overlay canvas world units are screen pixels.
  std::array<Vector3, 4> GetWorldCorners() const;
  void GetWorldCorners(Vector3 (&corners)[4]) const;
  // The nearest ancestor's RectTransform (the rectangle this one is placed in), or null.
  RectTransform* parentRect() const;
  // True when the screen point (pixels) lies inside this rectangle as drawn.
  bool ContainsScreenPoint(const Vector2& screenPoint) const;

  // Writes the local position now for this object and its descendants.
  void ForceUpdateRectTransforms();

  void Awake() override;

 private:
  friend void engine::RegisterUiTypes(TypeRegistry& registry);
  friend class Canvas;
  // Takes a local position set through the Transform over as the anchored position.
  void Sync() const;
  // Writes the local position from the anchored position.
  void Apply();
  void ApplyTree();
  Vector2 AnchorReference() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  mutable Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};

  // What the last write placed, to tell a Transform change from our own.
  mutable bool placed_ = false;
  mutable Vector2 placedLocal_;
  mutable Vector2 placedReference_;
  mutable const Transform* placedParent_ = nullptr;
};

}  // namespace engine::ui
