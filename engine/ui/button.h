// Button: a screen-space control that raises onClick when a touch that pressed it is
// released over it, while it is interactable, enabled and active.
//
//   int id = button->onClick.AddListener([] { ... });
//   button->onClick.RemoveListener(id);
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  // Raises onClick as a tap would (nothing when not interactable).
  void Press();

  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine::ui
