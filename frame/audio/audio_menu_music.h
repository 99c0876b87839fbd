// AudioMenuMusic: marks the menu background music object. The first one becomes persistent
// and is registered with the AudioManager; a copy brought by a later load of the menu scene
// destroys itself.
#pragma once

#include "engine/core/behaviour.h"

class AudioMenuMusic : public engine::Behaviour {
 public:
  void Start() override;
};
