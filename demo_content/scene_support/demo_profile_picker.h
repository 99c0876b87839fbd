// DemoProfilePicker: a button of the placeholder profile screen. Its click selects the kid
// profile `profileName`, saves the profiles and loads "HomeScreen".
#pragma once

#include <string>

#include "toolkit/widgets/ui_button_handler_base.h"

class DemoProfilePicker : public UIButtonHandlerBase {
 public:
  std::string profileName;
  std::string nextScene = "HomeScreen";

  void OnButtonClick() override;
};
