/*
 * Drives sprites and animators of scene objects from game time, either by comparing timestamps in
 * Update or by routines that wait between steps. The components are independent of one another.
 * References to other components are checked before use, so a missing one leaves an effect out
 * instead of stopping the scene.
 */
#include "scene_engine/behaviours/scene_behaviours.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/time/time.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

void Indicator::Start() {
  for (auto* sprite : GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    if (sprite->sceneObject().name == "Full") {
      fullSprite = sprite;
      break;
    }
  }
  if (!fullSprite) {
    engine::Log::Error("Indicator: no sprite named \"Full\" below it; it shows nothing.", this);
    return;
  }
  fullSprite->SetEnabled(isFull);
}

// The value is stored even when the sprite has not been found yet; Start then applies it.
void Indicator::SetIsFull(bool value) {
  isFull = value;
  if (engine::SpriteRenderer* sprite = fullSprite.get()) sprite->SetEnabled(value);
}

void AlertPanIndicator::Start() {
  lastTimePan = engine::Time::time();
  if (engine::SceneObject* scene = MainScene.get())
    initialPosition = scene->transform().position().x;
  _animator = GetComponent<engine::Animator>();
  if (engine::Animator* a = _animator.get()) a->SetTrigger("Show");
}

void AlertPanIndicator::Update() {
  engine::SceneObject* scene = MainScene.get();
  if (!scene) return;
  float x = scene->transform().position().x;
  float now = engine::Time::time();
  // Any sideways change, however small, restarts the countdown and becomes the new position to
  // compare with.
  if (x != initialPosition) {
    lastTimePan = now;
    initialPosition = x;
  }
  if (now - lastTimePan > secondsToPan) {
    lastTimePan = now;
    if (engine::Animator* a = _animator.get()) a->SetTrigger("Show");
    initialPosition = x;
  }
}

void AnimationTimeOut::Start() {
  if (!spriteAnim) spriteAnim = GetComponent<SpriteAnimator>();
  if (!spriteAnim || spriteAnim->animations.empty()) {
    engine::Log::Error("AnimationTimeOut: no sprite animator with an animation; nothing replays.",
                       this);
    return;
  }
  StartRoutine(Replay());
}

engine::Routine AnimationTimeOut::Replay() {
  while (true) {
    // At least one frame between replays, whatever the range says.
    int seconds = engine::Random::Range(minTime, maxTime);
    co_await engine::Seconds(static_cast<float>(seconds));
    if (seconds <= 0) co_await engine::NextFrame();
    // The animator may have gone or lost its animations during the wait, and front() needs a
    // non-empty list; either case ends the replay for good.
    SpriteAnimator* animator = spriteAnim.get();
    if (!animator || animator->animations.empty()) co_return;
    animator->PlayAnimation(animator->animations.front().name, false);
  }
}

void FadeOut::Start() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (fadeTime <= 0)
    engine::Log::Error("FadeOut: fadeTime must be above 0; it does not fade.", this);
}

void FadeOut::Update() {
  if (fadeTime <= 0) return;
  float now = engine::Time::time();
  // Zero marks a fade that has not begun, so the first update only records the time.
  if (fadeStartTime == 0) {
    fadeStartTime = now;
    return;
  }
  float t = (now - fadeStartTime) / fadeTime;
  // Halfway through, t is 0.5 and alpha 0.4. Alpha reaches 0 at t = 1, and the object goes in the
  // first update past that.
  if (t > 1) {
    engine::Destroy(&sceneObject());
    return;
  }
  if (engine::SpriteRenderer* s = spriteRenderer.get()) s->color.a = 0.8f * (1 - t);
}

void FadePg::FadeIn() {
  StartRoutine(Fade(true));
}
void FadePg::FadeOut() {
  StartRoutine(Fade(false));
}

engine::Routine FadePg::Fade(bool in) {
  engine::Ref<SpriteStripRenderer> strip = GetComponent<SpriteStripRenderer>();
  // The fade starts from the current alpha at one unit per second, so a strip at 0.4 needs 0.6 s
  // to fade in. One already at its goal leaves the loop without waiting a frame.
  while (true) {
    SpriteStripRenderer* s = strip.get();
    if (!s) co_return;
    if (in ? s->tint.a >= 1 : s->tint.a <= 0) break;
    float step = std::min(engine::Time::deltaTime(), 1.0f);
    s->tint.a = in ? std::min(1.0f, s->tint.a + step) : std::max(0.0f, s->tint.a - step);
    co_await engine::NextFrame();
  }
  if (SpriteStripRenderer* s = strip.get()) s->tint.a = in ? 1.0f : 0.0f;
}
