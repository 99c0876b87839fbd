/*
 * Runs one routine that waits, pulses the scale and waits again until clicked is set. Start
 * launches it, OnDisable stops it and OnEnable launches a new one; the click handler ends it only
 * through the flag.
 */
#include "toolkit/widgets/blink_button_behavior.h"

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "toolkit/interpolate.h"

void BlinkButtonBehavior::Start() {
  rectTransform = GetComponent<engine::ui::RectTransform>();
  originalScale = transform().localScale();
  StartRoutine(Blink());
  if (auto* button = GetComponent<engine::ui::Button>())
    button->onClick.Add([self = engine::Ref<BlinkButtonBehavior>(this)] {
      if (BlinkButtonBehavior* b = self.get()) b->OnClick();
    });
}

void BlinkButtonBehavior::OnEnable() {
  // disabled is still false on the first enable, so the first routine comes from Start and is not
  // doubled here.
  if (!disabled) return;
  disabled = false;
  StartRoutine(Blink());
}

void BlinkButtonBehavior::OnDisable() {
  disabled = true;
  // Routines outlive a merely disabled behaviour; OnEnable starts a fresh one.
  StopAllRoutines();
}

void BlinkButtonBehavior::OnClick() {
  SetAnimatorEnabled(true);
  clicked = true;
}

void BlinkButtonBehavior::SetAnimatorEnabled(bool value) {
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(value);
}

engine::Routine BlinkButtonBehavior::Blink() {
  co_await engine::Seconds(2);
  while (!clicked) {
    SetAnimatorEnabled(false);
    for (int i = 0; i < blinkRepeatCount && !clicked; ++i) {
      // Grow, then shrink back, each over blinkDuration.
      for (int half = 0; half < 2; ++half) {
        const float start = engine::Time::time();
        for (;;) {
          const float elapsed = engine::Time::time() - start;
          // A click also ends a running pulse; the lines after the loops then restore the scale
          // and the animator.
          if (elapsed >= blinkDuration || clicked) break;
          const float s =
              static_cast<float>(Interpolate::SineEaseOut(elapsed / blinkDuration, 0, 1, 1));
          // s runs from 0 towards 1 in both halves: with blinkScale 0.4 and an original scale of
          // 1, x and y go from 1 to 1.4 and then back.
          const float grow = half == 0 ? blinkScale * s : (1 - s) * blinkScale;
          transform().SetLocalScale(
              engine::Vector3(originalScale.x + grow, originalScale.y + grow, originalScale.z));
          co_await engine::NextFrame();
        }
      }
      transform().SetLocalScale(originalScale);
    }
    transform().SetLocalScale(originalScale);
    SetAnimatorEnabled(true);
    co_await engine::Seconds(blinkDelay);
  }
}
