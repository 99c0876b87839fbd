// Slider: a value between minValue and maxValue picked by pressing or dragging along the
// slider's area. The area is the parent of the handle (else of the fill, else the
// slider's own rectangle); the fill's anchors and the handle's anchors follow the value.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace engine {
class TypeRegistry;
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace engine

namespace engine::ui {

class RectTransform;

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  // Rounds the value to whole numbers.
  bool wholeNumbers = false;
  Event<float> onValueChanged;

  float value() const;
  // Clamped to [minValue, maxValue] (and rounded with wholeNumbers); onValueChanged runs
  // when the stored value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 across the range (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  bool HandlesDrag() const override { return true; }
  bool UsesDragThreshold() const override { return false; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEnable() override;

 private:
  friend void engine::RegisterUiTypes(TypeRegistry& registry);
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  float value_ = 0.0f;
};

}  // namespace engine::ui
