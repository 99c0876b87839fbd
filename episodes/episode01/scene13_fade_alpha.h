// The white flash: raises the alpha of its object's sprite strip to a peak, holds it and
// lowers it again. Used by scenes 02 and 13.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

class SpriteStripRenderer;

class Scene13FadeAlpha : public engine::Behaviour {
 public:
  float keepTime = 1;
  float duration = 1;
  float startAlpha = 0;
  float desiredAlpha = 1;

  void Awake() override;
  // Starts one flash; ignored while one runs.
  void TriggerAlphaAnimation();
  bool running() const { return isActive; }

 private:
  engine::Routine AlphaAnimation();
  bool isActive = false;
  engine::Ref<SpriteStripRenderer> spriteRenderer;
};
