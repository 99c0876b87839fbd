/*
 * Tracks whether a control is held and whether it may react; derived controls call the press
 * handler here before their own.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/rect_transform.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled();
}

RectTransform* Selectable::rectTransform() const {
  return GetComponent<RectTransform>();
}

void Selectable::OnPointerDown(const PointerEventData& e) {
  (void)e;
  pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEventData& e) {
  (void)e;
  pressed_ = false;
}

void Selectable::OnDisable() {
  // Otherwise a disabled control would still report a press.
  pressed_ = false;
}

}  // namespace engine::ui
