/*
 * Finds the two answer buttons once at the start, then polls the back key while the window is
 * open.
 */
#include "frame/splash/push_notification_panel_logic.h"

#include "engine/ui/button.h"

void PushNotificationPanelLogic::OnStartCore() {
  UIWindow::OnStartCore();
  okButton = FindButtonBelow("Ok");
  cancelButton = FindButtonBelow("Cancel");
  BindConfirmationButtons();
}

void PushNotificationPanelLogic::OnUpdateCore() {
  UIWindow::OnUpdateCore();
  if (IsOpened()) CloseOnEscapeAlways();
}
