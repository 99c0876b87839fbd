// PopupOpener: a click handler that opens a window and keeps what each closing handed to
// its callback, with the window's animator state at that moment, for the demo's checks.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "toolkit/widgets/ui_button_handler_base.h"
#include "toolkit/widgets/ui_window.h"

class PopupOpener : public UIButtonHandlerBase {
 public:
  struct Closing {
    bool result = false;
    // The window's animator state when the callback ran (empty without an animator).
    std::string animatorState;
    float normalizedTime = 0;
    float timeScale = 0;
  };

  engine::Ref<UIWindow> popup;
  int openings = 0;
  std::vector<Closing> closings;

  void OnButtonClick() override;
};
