// Selectable: the base of the interactive controls (button, toggle, slider, scrollbar,
// input field). A control that is not interactable still takes the touches that land on
// it (nothing below reacts) but does nothing with them.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/pointer_handler.h"

namespace engine::ui {

class RectTransform;

class Selectable : public Behaviour, public PointerHandler {
 public:
  bool interactable = true;

  // interactable, enabled and on an active object.
  bool IsInteractable() const;
  RectTransform* rectTransform() const;
  // True between a press on this control and its release.
  bool isPressed() const { return pressed_; }

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  bool pressed_ = false;
};

}  // namespace engine::ui
