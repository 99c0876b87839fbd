/*
 * Turns presses and drags into a value and mirrors it in the anchors of the fill and handle.
 * Pointer input becomes a 0..1 fraction, then a value in the range, and passes through one setter
 * that clamps, stores, redraws and notifies. The normalized value is derived on each read.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_axis.h"

namespace engine::ui {
// Accepts a range given backwards; NaN becomes the lower bound, since std::clamp would let it
// through.
float Slider::Clamp(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::value() const {
  // Clamped again on read because minValue and maxValue are public and can change after the value
  // was stored.
  return Clamp(value_);
}

void Slider::SetValue(float v) {
  Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (minValue == maxValue) return 0;
  // A reversed range works: min 10, max 0, value 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  int axis = AxisOf(direction);
  float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
    AxisValue(lo, axis) = Reversed(direction) ? 1 - n : 0;
    AxisValue(hi, axis) = Reversed(direction) ? 1 : n;
    fill->SetAnchorMin(lo);
    fill->SetAnchorMax(hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
    float at = Reversed(direction) ? 1 - n : n;
    AxisValue(lo, axis) = at;
    AxisValue(hi, axis) = at;
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = nullptr;
  if (RectTransform* handle = handleRect.get()) area = handle->parentRect();
  if (!area)
    if (RectTransform* fill = fillRect.get()) area = fill->parentRect();
  if (!area) area = rectTransform();
  if (!area) return;
  float n = std::clamp(FractionAlong(*area, e.position, direction), 0.0f, 1.0f);
  // An area with no length yields NaN, which would otherwise send the slider to its lower bound.
  if (std::isnan(n)) return;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnEnable() {
  // Fits the stored value to the range without raising onValueChanged.
  value_ = Clamp(value_);
  UpdateVisuals();
}

}  // namespace engine::ui
