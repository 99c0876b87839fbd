#include "minigames/host/minigame_end_tutorial_popup.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"

void MinigameEndTutorialPopup::OnStartCore() {
  UIWindow::OnStartCore();
  InitializeButtons();
}

void MinigameEndTutorialPopup::InitializeButtons() {
  playButton = FindButtonBelow("Ok");
  replayButton = FindButtonBelow("Cancel");
  // A popup without one of its buttons still answers through its other closing paths.
  if (!playButton) engine::Log::Error("The end-of-tutorial popup has no \"Ok\" button.", this);
  if (!replayButton)
    engine::Log::Error("The end-of-tutorial popup has no \"Cancel\" button.", this);
  BindConfirmationButtons();
}

void MinigameEndTutorialPopup::OnUpdateCore() {
  UIWindow::OnUpdateCore();
  if (IsOpened()) CloseOnEscapeAlways();
}
