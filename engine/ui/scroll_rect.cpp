/*
 * Scrolls a content rectangle behind a view by changing the content's anchored position. Drags,
 * scrollbars and the normalized setters all end in MoveContent, with distances measured in the
 * view's local space. Positions are not stored but measured from the two rectangles whenever
 * needed. LateUpdate then clamps the content, brings the scrollbars in line and raises
 * onValueChanged if the position differs from the last one reported. The scrollbars are updated
 * without notification, so the two sides do not keep triggering each other.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_axis.h"

namespace engine::ui {
namespace {

// Moves `content` by a vector given in `space`'s local units.
void MoveContent(RectTransform& content, const Transform& space, Vector2 delta) {
  Vector3 world = space.TransformVector(Vector3(delta, 0));
  // The anchored position is in the units of the content's parent, which may differ from the
  // view's, so the vector goes through world space.
  const Transform* parent = content.transform().parent();
  Vector3 local = parent ? parent->InverseTransformVector(world) : world;
  // A non-finite value must not get in: later moves add to the anchored position and could not
  // bring it back.
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return;
  content.SetAnchoredPosition(content.anchoredPosition() + Vector2(local));
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

// Gives the content's bounds along the view's axes, so rotated content yields its enclosing box.
// Callers must first check that content and ViewRect() exist.
void ScrollRect::Measure(Rect& view, Rect& contentRect) const {
  RectTransform* viewRect = ViewRect();
  view = viewRect->rect();
  auto corners = content->GetWorldCorners();
  Vector2 lo(INFINITY, INFINITY), hi(-INFINITY, -INFINITY);
  for (const Vector3& c : corners) {
    Vector2 p(viewRect->transform().InverseTransformPoint(c));
    lo = Vector2::Min(lo, p);
    hi = Vector2::Max(hi, p);
  }
  contentRect = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

float ScrollRect::AxisPosition(int axis) const {
  if (!content || !ViewRect()) return 0;
  Rect view, c;
  Measure(view, c);
  // For a view from 0 to 100 and content from -50 to 250, hidden is 200 and offset 50, giving
  // 0.25. Aligned lower edges give 0, aligned upper edges 1.
  float hidden = AxisValue(c.size(), axis) - AxisValue(view.size(), axis);
  float offset = AxisValue(view.min(), axis) - AxisValue(c.min(), axis);
  // Nothing is hidden, so a division would be meaningless or by zero; the result is just one end
  // or the other.
  if (hidden <= 0) return offset > 0.001f ? 1.0f : 0.0f;
  return offset / hidden;
}

void ScrollRect::SetAxis(int axis, float value) {
  if (!content || !ViewRect() || std::isnan(value)) return;
  Rect view, c;
  Measure(view, c);
  float hidden = AxisValue(c.size(), axis) - AxisValue(view.size(), axis);
  // The inverse of AxisPosition: with 200 hidden, a view starting at 0 and value 0.5, the
  // content's lower edge goes to -100. Values outside 0 to 1 are not cut here; Clamp pulls the
  // content back later.
  float targetMin = AxisValue(view.min(), axis) - value * hidden;
  float delta = targetMin - AxisValue(c.min(), axis);
  if (std::abs(delta) < 0.001f) return;
  MoveContent(*content, ViewRect()->transform(), axis == 0 ? Vector2(delta, 0) : Vector2(0, delta));
}

Vector2 ScrollRect::normalizedPosition() const {
  return {AxisPosition(0), AxisPosition(1)};
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
  SetAxis(0, p.x);
  SetAxis(1, p.y);
  SyncScrollbars();
}

float ScrollRect::horizontalNormalizedPosition() const {
  return AxisPosition(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
  SetAxis(0, v);
  SyncScrollbars();
}

float ScrollRect::verticalNormalizedPosition() const {
  return AxisPosition(1);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
  SetAxis(1, v);
  SyncScrollbars();
}

void ScrollRect::Clamp() {
  if (!content || !ViewRect()) return;
  Rect view, c;
  Measure(view, c);
  Vector2 offset;
  for (int axis = 0; axis < 2; ++axis) {
    float vMin = AxisValue(view.min(), axis), vMax = AxisValue(view.max(), axis);
    float cMin = AxisValue(c.min(), axis), cMax = AxisValue(c.max(), axis);
    // A view from 0 to 100 moves content at 20 to 320 by -20, closing the gap, and content at 70
    // to 130 by -30, bringing it inside.
    bool larger = cMax - cMin >= vMax - vMin;
    float o = 0;
    // Content larger than the view must cover it; smaller content must stay inside it.
    if (larger ? cMin > vMin : cMin < vMin)
      o = vMin - cMin;
    else if (larger ? cMax < vMax : cMax > vMax)
      o = vMax - cMax;
    AxisValue(offset, axis) = o;
  }
  if (offset != Vector2::zero()) MoveContent(*content, ViewRect()->transform(), offset);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  RectTransform* viewRect = ViewRect();
  if (!content || !viewRect) return;
  // From where the finger went down, so the content stays under it past the threshold.
  dragStartPointer_ =
      Vector2(viewRect->transform().InverseTransformPoint(Vector3(e.pressPosition, 0)));
  dragStartContent_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  RectTransform* viewRect = ViewRect();
  if (!content || !viewRect) return;
  // Measured in the view's space because the view stays put while the content moves.
  Vector2 pointer(viewRect->transform().InverseTransformPoint(Vector3(e.position, 0)));
  Vector2 delta = pointer - dragStartPointer_;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  // From the start of the drag, so rounding never accumulates.
  content->SetAnchoredPosition(dragStartContent_);
  // Because each event starts again from the drag's origin, a finger that overshoots the limit by
  // 20 must come back those 20 before the content follows.
  MoveContent(*content, viewRect->transform(), delta);
  Clamp();
  SyncScrollbars();
}

void ScrollRect::SyncScrollbars() {
  if (!content || !ViewRect()) return;
  Rect view, c;
  Measure(view, c);
  auto sync = [&](Scrollbar* bar, int axis) {
    if (!bar) return;
    float contentSize = AxisValue(c.size(), axis);
    // The handle shows the visible share: a view of 100 over content of 300 gives about 0.33.
    // Empty content fills the bar and avoids a division by zero.
    bar->SetSize(contentSize > 0
                     ? std::clamp(AxisValue(view.size(), axis) / contentSize, 0.0f, 1.0f)
                     : 1.0f);
    bar->SetValueWithoutNotify(AxisPosition(axis));
  };
  sync(horizontalScrollbar.get(), 0);
  sync(verticalScrollbar.get(), 1);
}

void ScrollRect::OnEnable() {
  // The listeners hold a Ref instead of a bare pointer, so a call arriving after this object is
  // gone finds null and does nothing.
  Ref<ScrollRect> self(this);
  if (Scrollbar* bar = horizontalScrollbar.get())
    hScrollbarListener_ = bar->onValueChanged.Add([self](float v) {
      if (ScrollRect* s = self.get()) s->SetHorizontalNormalizedPosition(v);
    });
  if (Scrollbar* bar = verticalScrollbar.get())
    vScrollbarListener_ = bar->onValueChanged.Add([self](float v) {
      if (ScrollRect* s = self.get()) s->SetVerticalNormalizedPosition(v);
    });
  // Taking the current position as already reported keeps enabling alone from raising
  // onValueChanged.
  lastReported_ = normalizedPosition();
  SyncScrollbars();
}

void ScrollRect::OnDisable() {
  if (Scrollbar* bar = horizontalScrollbar.get()) bar->onValueChanged.Remove(hScrollbarListener_);
  if (Scrollbar* bar = verticalScrollbar.get()) bar->onValueChanged.Remove(vScrollbarListener_);
  hScrollbarListener_ = vScrollbarListener_ = 0;
}

void ScrollRect::LateUpdate() {
  if (!content || !ViewRect()) return;
  // Clamping comes first so that the scrollbars and listeners see only the corrected position.
  Clamp();
  SyncScrollbars();
  Vector2 now = normalizedPosition();
  if (now != lastReported_) {
    // Stored before the call, so a listener that scrolls again has its change noticed in the next
    // LateUpdate.
    lastReported_ = now;
    onValueChanged.Invoke(now);
  }
}

}  // namespace engine::ui
