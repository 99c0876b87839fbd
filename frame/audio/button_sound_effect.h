// ButtonSoundEffect: the click sound of a button, played from the AudioSource on its object
// at most once per 0.6 s of real time.
#pragma once

#include "engine/core/behaviour.h"

class ButtonSoundEffect : public engine::Behaviour {
 public:
  static constexpr float kMinimumInterval = 0.6f;

  float lastPlayTime = 0;  // RealTime of the last click that played

  // Wired to a button's click. Plays unless the last played click is 0.6 s or less ago.
  void PlayButtonSoundClick();

 private:
  bool played_ = false;
};
