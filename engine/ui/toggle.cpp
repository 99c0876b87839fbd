/*
 * Taps and code share one setter that stores the state, shows or hides the graphic, then notifies.
 */
#include "engine/ui/toggle.h"

namespace engine::ui {

void Toggle::SetIsOn(bool value) {
  Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
  // An equal value also leaves the graphic untouched, so OnEnable applies the initial state.
  if (value == isOn_) return;
  isOn_ = value;
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
  (void)e;
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  UpdateGraphic();
}

}  // namespace engine::ui
