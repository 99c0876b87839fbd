// ErrorPanelLogic: the window of the global error popup. Shows the localized text of a key
// in the first active UILocalization below it; Escape and the "Ok" button close it.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "frame/localization/ui_localization.h"
#include "toolkit/widgets/ui_window.h"

class ErrorPanelLogic : public UIWindow {
 public:
  engine::Ref<UILocalization> errorMessage;
  std::string errorMessageResourceKey;

  void OnStartCore() override;
  void OnUpdateCore() override;

  // Opens the window and shows the key's text; the callback gets the result on closing.
  void OpenPanel(const std::string& key, ClosedCallback onPanelClosedCallback);

 private:
  using UIWindow::OpenPanel;
  void ShowKey();
};
