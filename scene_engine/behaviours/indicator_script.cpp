/*
 * Start clamps the two times and launches one routine that ramps a child sprite's alpha up, waits,
 * ramps it down and destroys the object.
 */
#include "scene_engine/behaviours/indicator_script.h"

#include <algorithm>

#include "engine/core/stage.h"
#include "engine/time/time.h"

void IndicatorScript::Start() {
  spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>();
  autoDestroyTime = std::clamp(autoDestroyTime, 0.1f, 200.0f);
  fadeTime = std::clamp(fadeTime, 0.0f, autoDestroyTime / 2);
  StartRoutine(AutoDestroy());
}

engine::Routine IndicatorScript::AutoDestroy() {
  if (fadeTime > 0) {
    if (engine::SpriteRenderer* s = spriteRenderer.get()) {
      s->color.a = 0;
      while (s->color.a < 0.95f) {
        s->color.a += engine::Time::deltaTime() / fadeTime;
        co_await engine::NextFrame();
        // The renderer may vanish during a wait, so it is looked up again; the object is still
        // destroyed on schedule.
        s = spriteRenderer.get();
        if (!s) break;
      }
      if (s) s->color.a = 1;
    }
  }
  // The clamp in Start keeps this from going negative: 0.8 s with 0.2 s fades holds for 0.4 s.
  co_await engine::Seconds(autoDestroyTime - 2 * fadeTime);
  if (fadeTime > 0) {
    engine::SpriteRenderer* s = spriteRenderer.get();
    while (s && s->color.a > 0.05f) {
      s->color.a -= engine::Time::deltaTime() / fadeTime;
      co_await engine::NextFrame();
      s = spriteRenderer.get();
    }
    if (s) s->color.a = 0;
  }
  engine::Destroy(&sceneObject());
}
