// ProfileScreenPopupLogic: the parental area's popup that holds a whole profile screen; a
// confirmation there closes the popup with true, "HomeBtn" or the back key with false.
// ProfileButtonHandler: the home screen's button that shows the selected child's picture and
// opens the profile screen.
#pragma once

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "toolkit/widgets/ui_button_handler_base.h"
#include "toolkit/widgets/ui_window.h"

namespace engine::ui {
class Button;
}
class LoadingLeavesBehaviourUI;
class ProfileScreenManager;
struct ProfileInfo;

class ProfileScreenPopupLogic : public UIWindow {
 public:
  engine::Ref<ProfileScreenManager> profileManager;
  engine::Ref<engine::ui::Button> cancelButton;

  void OnStartCore() override;
  void OnUpdateCore() override;
  using UIWindow::OpenPanel;
  void OpenPanel(const std::string& profileToSelect, ClosedCallback onPanelClosedCallback);
  // The centre profile when the popup last closed (confirmed or not).
  ProfileInfo* PopupSelectedProfile() const { return popupSelectedProfile_; }

 private:
  ProfileInfo* popupSelectedProfile_ = nullptr;
};

class ProfileButtonHandler : public UIButtonHandlerBase {
 public:
  std::shared_ptr<engine::Sprite> zibbo, kelo, tamsel, pennoth, quillet;
  engine::Ref<LoadingLeavesBehaviourUI> loadingLeaves;
  engine::Ref<UILayer> layerToDisable;

  void OnStartCore() override;
  void OnButtonClick() override;

 private:
  engine::Routine ChangeScene();
};
