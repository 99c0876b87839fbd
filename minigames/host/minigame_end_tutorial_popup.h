// MinigameEndTutorialPopup: the question a game asks when its tutorial turn is over.
// The callback of OpenPanel receives true for "Ok" (play now) and false for "Cancel",
// the back key and every other way of closing (show the tutorial again).
#pragma once

#include "engine/core/ref.h"
#include "toolkit/widgets/ui_window.h"

namespace engine::ui {
class Button;
}

class MinigameEndTutorialPopup : public UIWindow {
 public:
  engine::Ref<engine::ui::Button> playButton;
  engine::Ref<engine::ui::Button> replayButton;

  void OnStartCore() override;
  void OnUpdateCore() override;

 private:
  void InitializeButtons();
};
