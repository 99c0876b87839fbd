#include "engine/ui/button.h"

namespace engine::ui {

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& e) {
  (void)e;
  Press();
}

}  // namespace engine::ui
