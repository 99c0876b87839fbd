// ColorMixHelpButtonHandler: opens the colour-mixing help; the button and the optional
// layer stay disabled until the help closes.
#pragma once

#include "engine/core/ref.h"
#include "toolkit/widgets/ui_button_handler_base.h"

class UILayer;
class UIWindow;

class ColorMixHelpButtonHandler : public UIButtonHandlerBase {
 public:
  engine::Ref<UILayer> layerToDisable;
  engine::Ref<UIWindow> helpPopup;

  void OnButtonClick() override;
};
