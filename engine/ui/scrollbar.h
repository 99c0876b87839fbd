// Scrollbar: a handle of a relative size that slides along the bar; value 0..1 is the
// handle's position. A press outside the handle jumps it there; dragging moves it.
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

class Scrollbar : public Selectable {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to 0..1; onValueChanged runs when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The handle's share of the bar, 0..1.
  float size() const { return size_; }
  void SetSize(float s);

  bool HandlesDrag() const override { return true; }
  bool UsesDragThreshold() const override { return false; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEnable() override;

 private:
  friend void engine::RegisterUiTypes(TypeRegistry& registry);
  void Set(float v, bool notify);
  void UpdateVisuals();
  float ValueAt(const Vector2& screenPoint, float handleOffset) const;
  // 0..1 along the bar in its direction; NaN when the bar has no length.
  float PointerFraction(const Vector2& screenPoint) const;
  float value_ = 0.0f;
  float size_ = 0.2f;
  float grabOffset_ = 0.0f;  // where in the handle the drag took it, in value units
};

}  // namespace engine::ui
