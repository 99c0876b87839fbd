/*
 * Fades a sprite strip's alpha up and back down in a per-frame routine, with isActive barring a
 * second run until the first has finished.
 */
#include "episodes/episode01/scene13_fade_alpha.h"

#include "engine/core/log.h"
#include "engine/time/time.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

void Scene13FadeAlpha::Awake() {
  spriteRenderer = sceneObject().GetComponent<SpriteStripRenderer>();
}

void Scene13FadeAlpha::TriggerAlphaAnimation() {
  if (isActive) return;
  if (!spriteRenderer) {
    engine::Log::Warning("The flash has no sprite strip to fade.", this);
    return;
  }
  isActive = true;
  StartRoutine(AlphaAnimation());
}

engine::Routine Scene13FadeAlpha::AlphaAnimation() {
  // Each step reads the fields afresh; a zero duration jumps in one step.
  auto step = [this] {
    // With desiredAlpha 1, duration 2 and a frame of 0.1 seconds, a step is 0.05.
    return duration > 0 ? engine::Time::deltaTime() * desiredAlpha / duration : desiredAlpha;
  };
  while (spriteRenderer && spriteRenderer->tint.a < desiredAlpha) {
    spriteRenderer->tint.a += step();
    co_await engine::NextFrame();
  }
  co_await engine::Seconds(keepTime);
  while (spriteRenderer && spriteRenderer->tint.a > startAlpha) {
    spriteRenderer->tint.a -= step();
    co_await engine::NextFrame();
  }
  // The last step can pass below startAlpha, say from 0.02 to -0.03, so the exact value is set
  // here.
  if (spriteRenderer) spriteRenderer->tint.a = startAlpha;
  isActive = false;
}
