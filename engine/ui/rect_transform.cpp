/*
 * Turns anchors, pivot, anchored position and size delta into the Transform's local x and y, and
 * takes moves made through the Transform back into the anchored position. Sizes are not stored:
 * rect() works them out up the parent chain on each call. Apply writes the position and records it
 * in the placed fields, and Sync compares the Transform with that record. Setters therefore sync,
 * change their value and then apply; those that can change the size or pivot also re-place the
 * descendants.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine::ui {
namespace {

Vector2 Lerp2(const Vector2& a, const Vector2& b, const Vector2& t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

void RectTransform::SetAnchorMin(const Vector2& v) {
  Sync();
  anchorMin_ = v;
  ApplyTree();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
  Sync();
  anchorMax_ = v;
  ApplyTree();
}

void RectTransform::SetPivot(const Vector2& v) {
  Sync();
  pivot_ = v;
  ApplyTree();
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
  // Must come before the assignment: otherwise the Sync inside Apply could find an earlier
  // Transform move and overwrite the new value with it. Descendants need no pass here, since their
  // references are in this object's local space.
  Sync();
  anchoredPosition_ = v;
  Apply();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
  Sync();
  sizeDelta_ = v;
  ApplyTree();
}

Vector2 RectTransform::offsetMin() const {
  return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(const Vector2& v) {
  Vector2 change = v - offsetMin();
  Sync();
  sizeDelta_ -= change;
  // Keeps the upper-right corner still. With pivot 0.5, size 100 and position 0, raising offsetMin
  // from -50 to -30 gives size 80 and position 10, so offsetMax stays 50.
  anchoredPosition_ += Vector2::Scale(change, Vector2::one() - pivot_);
  ApplyTree();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
  Vector2 change = v - offsetMax();
  Sync();
  sizeDelta_ += change;
  anchoredPosition_ += Vector2::Scale(change, pivot_);
  ApplyTree();
}

RectTransform* RectTransform::parentRect() const {
  SceneObject* parent = sceneObject().parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
  Vector2 parentSize = Vector2::zero();
  if (RectTransform* parent = parentRect()) parentSize = parent->rect().size();
  // A parent 200 wide, anchors 0 to 1 and sizeDelta -20 give a width of 180; with no parent
  // rectangle, sizeDelta is the whole size.
  Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
  return Rect(-Vector2::Scale(pivot_, size), size);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  Vector2 parentSize = Vector2::zero();
  if (RectTransform* parent = parentRect()) parentSize = parent->rect().size();
  // With a parent 200 wide and anchors 0.25 to 0.75, the span is 100, so a requested width of 150
  // stores a delta of 50.
  Vector2 delta = sizeDelta_;
  if (axis == RectAxis::Horizontal)
    delta.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  else
    delta.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint(Vector3(r.xMin(), r.yMin(), 0)),
          t.TransformPoint(Vector3(r.xMin(), r.yMax(), 0)),
          t.TransformPoint(Vector3(r.xMax(), r.yMax(), 0)),
          t.TransformPoint(Vector3(r.xMax(), r.yMin(), 0))};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
  auto c = GetWorldCorners();
  for (int i = 0; i < 4; ++i) corners[i] = c[i];
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
  // Overlay canvases put world units on screen pixels, so the point is a world point.
  Vector3 local = transform().InverseTransformPoint(Vector3(screenPoint, 0));
  // A transform that has no usable inverse can yield non-finite coordinates; those count as
  // outside. Points on the edges count as inside.
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
  Rect r = rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransform::AnchorReference() const {
  RectTransform* parent = parentRect();
  if (!parent) return Vector2::zero();
  Rect p = parent->rect();
  Vector2 normalized = Lerp2(anchorMin_, anchorMax_, pivot_);
  return p.min() + Vector2::Scale(p.size(), normalized);
}

void RectTransform::Sync() const {
  if (!placed_) return;  // the stored anchored position holds until the first placement
  const Transform& t = transform();
  Vector2 local(t.localPosition());
  if (t.parent() != placedParent_) {
    // A parent change that kept the world placement moved the local position: measure
    // it against the new parent. One that kept the local values keeps anchoredPosition,
    // and the next placement moves the object to its place in the new parent.
    if (local != placedLocal_) {
      placedReference_ = AnchorReference();
      anchoredPosition_ = local - placedReference_;
      placedLocal_ = local;
      placedParent_ = t.parent();
    }
    // placedParent_ stays the old one here, so the anchored position is kept until Apply places
    // the object under the new parent.
    return;
  }
  if (local != placedLocal_) {
    // Uses the reference of the last placement, not a fresh one, so a parent resized since then
    // does not leak into the result. Placed at -40 from reference -50 and moved to -30, the object
    // gets an anchored position of 20.
    anchoredPosition_ = local - placedReference_;
    placedLocal_ = local;
  }
}

void RectTransform::Apply() {
  Sync();
  Transform& t = transform();
  Vector2 reference = AnchorReference();
  Vector2 target = reference + anchoredPosition_;
  Vector3 local = t.localPosition();
  // An unchanged position is not written again, which matters because layout passes repeat this
  // call.
  if (local.x != target.x || local.y != target.y)
    t.SetLocalPosition(Vector3(target.x, target.y, local.z));
  placed_ = true;
  placedLocal_ = target;
  placedReference_ = reference;
  placedParent_ = t.parent();
}

namespace {

void ApplyBelow(SceneObject& object) {
  for (auto& child : object.children()) {
    // A child with a RectTransform carries on into its own descendants; one without is only walked
    // through to reach rectangles deeper down.
    if (auto* rect = child->GetComponent<RectTransform>())
      rect->ForceUpdateRectTransforms();
    else
      ApplyBelow(*child);
  }
}

}  // namespace

void RectTransform::ApplyTree() {
  Apply();
  ApplyBelow(sceneObject());
}

void RectTransform::ForceUpdateRectTransforms() {
  ApplyTree();
}

void RectTransform::Awake() {
  Apply();
}

}  // namespace engine::ui
