/*
 * Shows an error text by its key. The label is found when the window starts, while the key arrives
 * with the opening; whichever comes second pushes the key into the label, so either order works.
 */
#include "frame/error_panel/error_panel_logic.h"

#include "engine/core/scene_object.h"

void ErrorPanelLogic::OnStartCore() {
  UIWindow::OnStartCore();
  BindConfirmationButtons();
  for (UILocalization* label : GetComponentsInChildren<UILocalization>(false)) {
    if (!label->isActiveAndEnabled()) continue;
    errorMessage = label;
    break;
  }
  // The first opening stored the key before the window woke and found its label.
  if (errorMessage && !errorMessageResourceKey.empty()) ShowKey();
}

void ErrorPanelLogic::OnUpdateCore() {
  UIWindow::OnUpdateCore();
  if (isEnabled && IsOpened() && EscapePressed()) {
    isEnabled = false;
    dialogResult = false;
    ClosePanel();
  }
}

void ErrorPanelLogic::OpenPanel(const std::string& key, ClosedCallback onPanelClosedCallback) {
  UIWindow::OpenPanel(std::move(onPanelClosedCallback));
  errorMessageResourceKey = key;
  if (errorMessage) ShowKey();
}

void ErrorPanelLogic::ShowKey() {
  UILocalization* label = errorMessage.get();
  // UpdateLabel looks up the key stored in the label, so the key has to be set first.
  label->ResourceKey = errorMessageResourceKey;
  label->UpdateLabel();
}
