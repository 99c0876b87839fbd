/*
 * Both overloads feed one gate, which checks the window stack first and the UI under the point
 * second.
 */
#include "toolkit/widgets/world_input_gate.h"

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_event_system.h"
#include "toolkit/widgets/ui_window.h"

namespace {

bool Gate(const engine::Vector2& screenPoint, const engine::Component* handler) {
  if (UIWindow::BlocksInputThisFrame()) {
    UIWindow* top = UIWindow::TopWindow();
    // Top is null once the last window has closed this frame, so even that window's own handlers
    // are refused.
    if (!top || !handler || !handler->transform().IsChildOf(top->transform())) return false;
  }
  // Handlers inside the top window must pass this too.
  return !engine::ui::UiEventSystem::IsPointerOverUi(screenPoint);
}

}  // namespace

bool WorldInputGate::MayAct(const engine::Vector2& screenPoint, const engine::Component& handler) {
  return Gate(screenPoint, &handler);
}

bool WorldInputGate::MayAct(const engine::Vector2& screenPoint) {
  return Gate(screenPoint, nullptr);
}
