// Button: a screen-space control that raises onClick when a touch that pressed it is
// released over it, while it is interactable, enabled and active.
//
//   int id = button->onClick.Add([] { ... });
//   button->onClick.Remove(id);
#pragma once

#include "engine/core/event.h"
#include "engine/core/scene_event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button : public Selectable {
 public:
  Event<> onClick;
  // The calls a scene or template configures (its field "onClick"); they run before the
  // listeners added in code.
  SceneEvent onClickEntries;

  // Raises onClick as a tap would (nothing when not interactable).
  void Press();

  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine::ui
