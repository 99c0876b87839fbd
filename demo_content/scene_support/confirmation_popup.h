// ConfirmationPopup: a modal window with "Ok" and "Cancel" buttons below it that close it
// with true and false; Escape closes it with false.
#pragma once

#include "toolkit/widgets/ui_window.h"

class ConfirmationPopup : public UIWindow {
 public:
  void OnStartCore() override {
    UIWindow::OnStartCore();
    BindConfirmationButtons();
  }
  void OnUpdateCore() override {
    UIWindow::OnUpdateCore();
    CloseOnEscapeAlways();
  }
};
