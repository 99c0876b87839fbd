// QuitConfirmationPanelLogic: the Ok/Cancel question before the app quits. Opened only
// through OpenPanel(callback): true after "Ok", false after "Cancel", the back key or a tap
// outside the window (its 2D collider).
#pragma once

#include "toolkit/widgets/ui_window.h"

class QuitConfirmationPanelLogic : public UIWindow {
 public:
  void OnStartCore() override {
    UIWindow::OnStartCore();
    BindConfirmationButtons();
  }
  void OnUpdateCore() override {
    UIWindow::OnUpdateCore();
    if (IsOpened()) CloseOnEscapeAlways();
  }
};
