// UIHorizontalSlider: a knob dragged along a line of sliderWidth world units that starts
// where the knob stands at start. Value is the knob's place as a fraction of the width.
// A drag counts only when it begins on the knob's own 2D collider.
#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/math/vector2.h"
#include "toolkit/widgets/ui_component.h"

class HoldDragRecognizer;
namespace engine {
class Transform;
}

class UIHorizontalSlider : public UIComponent {
 public:
  // Raised after every drag step, also when the value stays the same; never by the setter.
  engine::Event<UIHorizontalSlider&> OnValueChanged{"a slider's value listener"};
  float sliderWidth = 100;
  engine::Vector2 dragStartPoint;
  float sliderStartX = 0;
  std::shared_ptr<HoldDragRecognizer> dragRecognizer;
  engine::Transform* transf = nullptr;

  float Value() const { return _value; }
  // Not clamped; moves the knob once the slider has started.
  void SetValue(float value);

  void OnStartCore() override;
  void OnUpdateCore() override {}
  void OnDestroyCore() override;

  float _value = 0;

 private:
  void OnDrag(HoldDragRecognizer& recognizer);
  void PlaceKnob();
};
