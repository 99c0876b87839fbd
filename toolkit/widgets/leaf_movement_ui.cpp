/*
 * Derives the sweep length from the screen width and uses it for both directions.
 */
#include "toolkit/widgets/leaf_movement_ui.h"

#include "engine/platform/screen.h"
#include "frame/screen_helper.h"

float LeafMovementUI::SweepLength() {
  return static_cast<float>(engine::Screen::width()) * (ScreenHelper::Is_19_over_9() ? 1.6f : 2.0f);
}

void LeafMovementUI::PrepareSweepIn() {
  // Set before the base class computes endPosition from it; a width of 1000 gives 2000 or 1600.
  xDestroy = SweepLength();
  transf = GetComponent<engine::ui::RectTransform>();
}

engine::Vector3 LeafMovementUI::ExitEnd(const engine::Vector3& start) const {
  return start + engine::Vector3(invert ? xDestroy : -xDestroy, 0, 0);
}
