// Buttons of the demo scenes that open the frame's popups: the parental gate (its result
// written into a text) and the error panel with a key.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "toolkit/widgets/ui_button_handler_base.h"

class SecurityPanelLogic;
namespace engine::ui {
class Text;
}

class GateOpener : public UIButtonHandlerBase {
 public:
  engine::Ref<SecurityPanelLogic> gate;
  engine::Ref<engine::ui::Text> resultText;
  std::string callerModuleName = "Parental";
  // What the gate answered, in order.
  std::vector<bool> results;

  void OnButtonClick() override;
};

class ErrorPanelOpener : public UIButtonHandlerBase {
 public:
  std::string errorMessageResourceKey = "InternetConnectionRequired";

  void OnButtonClick() override;
};
