#include "engine/ui/button.h"

namespace engine::ui {

void Button::Press() {
  if (!IsInteractable()) return;
  // A configured call may destroy this button (a canvas that hides itself).
  Ref<Button> self(this);
  onClickEntries.Invoke();
  if (self) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& e) {
  (void)e;
  Press();
}

}  // namespace engine::ui
