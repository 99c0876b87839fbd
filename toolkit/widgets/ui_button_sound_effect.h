// UIButtonSoundEffect: plays the sound of its object's audio source on click, at most once
// per 0.6 s of real time.
#pragma once

#include "toolkit/widgets/ui_button_handler_base.h"

class UIButtonSoundEffect : public UIButtonHandlerBase {
 public:
  UIButtonSoundEffect() = default;

  // Real-time seconds of the last click that played.
  float lastPlayTime = 0;

  void OnButtonClick() override;

  static constexpr float kMinimumInterval = 0.6f;
};
