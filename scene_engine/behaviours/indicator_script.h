// IndicatorScript: the hint indicator that fades in, holds and fades out, then removes
// itself. Every one in the scene is also removed when a scene manager goes.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/routine.h"

class IndicatorScript : public engine::Behaviour {
 public:
  // Seconds in all, clamped to 0.1..200 at start.
  float autoDestroyTime = 0.8f;
  // Seconds of each fade, clamped to 0..autoDestroyTime/2 at start.
  float fadeTime = 0;

  void Start() override;

 private:
  engine::Routine AutoDestroy();
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
};
