// Controls of the host scenes: GoToLevel (a button that changes scene, optionally behind
// the parental gate), the instruction carousel EpisodeInstructionPanel, and the exit
// confirmation EpisodeExitPopup.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/time/routine.h"
#include "toolkit/widgets/ui_button_handler_base.h"
#include "toolkit/widgets/ui_window.h"

namespace engine::ui {
class Button;
class Toggle;
class Text;
class Image;
}  // namespace engine::ui
class LoadingLeavesBehaviourUI;

class GoToLevel : public UIButtonHandlerBase {
 public:
  std::string levelName = "HomeScreen";
  // The gate window (closes with true when passed); none opens the level at once.
  engine::Ref<UIWindow> securityPanel;
  engine::Ref<LoadingLeavesBehaviourUI> loadingLeaves;

  void OnButtonClick() override;

 private:
  engine::Routine ChangeScene();
};

// Shows one instruction tile after another, every 5 s of real time (also while the game is
// paused) or at a tap on the tile.
class EpisodeInstructionPanel : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> instructionTiles;
  std::vector<std::string> instructionDescriptions;
  std::vector<engine::Ref<engine::ui::Toggle>> instructionIndicators;
  engine::Ref<engine::ui::Button> instructionTileImg;
  engine::Ref<engine::ui::Text> instructionDescription;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  int index() const { return currentIndex; }

 private:
  void Next();
  void Show();
  int currentIndex = 0;
  float lastTimeChange = 0;
};

// "Ok" closes it with true, "Cancel" and the back key with false. Nothing in the app opens
// it.
class EpisodeExitPopup : public UIWindow {
 public:
  void OnStartCore() override;
  void OnUpdateCore() override;
};
