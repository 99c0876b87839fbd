#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_axis.h"

namespace engine::ui {
void Scrollbar::SetValue(float v) {
  Set(v, true);
}

void Scrollbar::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Scrollbar::Set(float v, bool notify) {
  if (std::isnan(v)) return;
  v = std::clamp(v, 0.0f, 1.0f);
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
  if (std::isnan(s)) return;
  size_ = std::clamp(s, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  int axis = AxisOf(direction);
  float start = value_ * (1 - size_);
  if (Reversed(direction)) start = 1 - size_ - start;
  Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
  AxisValue(lo, axis) = start;
  AxisValue(hi, axis) = start + size_;
  handle->SetAnchorMin(lo);
  handle->SetAnchorMax(hi);
}

float Scrollbar::PointerFraction(const Vector2& screenPoint) const {
  RectTransform* area = handleRect ? handleRect->parentRect() : nullptr;
  if (!area) area = rectTransform();
  if (!area) return NAN;
  return FractionAlong(*area, screenPoint, direction);
}

// The handle's start travels over 1 - size of the bar; `handleOffset` is where in the
// handle the finger holds it, as a fraction of the bar.
float Scrollbar::ValueAt(const Vector2& screenPoint, float handleOffset) const {
  float travel = 1 - size_;
  float p = PointerFraction(screenPoint);
  if (!(travel > 0) || std::isnan(p)) return value_;
  float v = (p - handleOffset) / travel;
  return std::isnan(v) ? value_ : std::clamp(v, 0.0f, 1.0f);
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  RectTransform* handle = handleRect.get();
  float p = PointerFraction(e.position);
  if (std::isnan(p)) return;
  if (handle && handle->ContainsScreenPoint(e.position)) {
    // Grabbed the handle: keep the point of the handle under the finger.
    grabOffset_ = p - value_ * (1 - size_);
  } else {
    // Pressed the bar beside the handle: centre the handle on the finger.
    grabOffset_ = size_ / 2;
    SetValue(ValueAt(e.position, grabOffset_));
  }
}

void Scrollbar::OnBeginDrag(const PointerEventData& e) {
  (void)e;
}

void Scrollbar::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) SetValue(ValueAt(e.position, grabOffset_));
}

void Scrollbar::OnEnable() {
  UpdateVisuals();
}

}  // namespace engine::ui
