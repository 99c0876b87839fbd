// PushNotificationPanelLogic: the yes/no question about push notifications. "Ok" closes it
// with true, "Cancel" and the back key with false.
#pragma once

#include "engine/core/ref.h"
#include "toolkit/widgets/ui_window.h"

namespace engine::ui {
class Button;
}

class PushNotificationPanelLogic : public UIWindow {
 public:
  engine::Ref<engine::ui::Button> okButton;
  engine::Ref<engine::ui::Button> cancelButton;

  void OnStartCore() override;
  void OnUpdateCore() override;
};
