// The Ok/Cancel questions that share the quit question's behaviour (rate us, reset
// progress), the single-Ok character question and the game-help popup.
#pragma once

#include "parental/quit_confirmation_panel_logic.h"

class RateUsPanelLogic : public QuitConfirmationPanelLogic {};
class ResetProgressPanelLogic : public QuitConfirmationPanelLogic {};

// Only "Ok" (result true); the back key closes it only when escapeEnabled is set.
class ChooseCharacterPanelLogic : public UIWindow {
 public:
  void OnStartCore() override {
    UIWindow::OnStartCore();
    BindConfirmationButtons();
  }
};

// The help content is the scene's; the back key and its "Cancel" button close it with false.
class GameHelpPopup : public UIWindow {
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
