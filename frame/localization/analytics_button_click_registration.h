// AnalyticsButtonClickRegistration: a click handler that sends "<mainPath>:ButtonClick:
// <buttonName>". Empty fields are filled at the first click with the scene loaded then and
// the button's object name, and kept for later clicks.
#pragma once

#include <string>

#include "toolkit/widgets/ui_button_handler_base.h"

class AnalyticsButtonClickRegistration : public UIButtonHandlerBase {
 public:
  std::string mainPath;
  std::string buttonName;

  void OnButtonClick() override;
};
