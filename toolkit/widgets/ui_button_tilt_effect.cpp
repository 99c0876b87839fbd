/*
 * Turns the object away and back in two timed halves, one step per update, after a click has set
 * isTilting. A click during a tilt finds the flag already set and changes nothing.
 */
#include "toolkit/widgets/ui_button_tilt_effect.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/time/time.h"

void UIButtonTiltEffect::OnUpdateCore() {
  if (!isTilting) return;
  auto step = [&] {
    tiltTimeAccumulator += engine::Time::deltaTime();
    // At tiltSpeed 1 each half lasts 1 s, at 4 a quarter of that.
    const float product = tiltTimeAccumulator * tiltSpeed;
    transform().SetRotation(engine::Quaternion::Lerp(transform().rotation(), tiltTarget,
                                                     std::clamp(product, 0.0f, 1.0f)));
    return product >= 1;
  };
  switch (tiltPhase) {
    case TiltPhase::None:
      tiltPhase = TiltPhase::First;
      // Read at each tilt, not at start, so an object turned between two clicks returns to its
      // newer rotation.
      originalRotation = transform().rotation();
      tiltTarget = originalRotation * engine::Quaternion::Euler(tiltTargetAngles);
      tiltTimeAccumulator = 0;
      break;
    case TiltPhase::First:
      if (step()) {
        tiltPhase = TiltPhase::Second;
        tiltTarget = originalRotation;
        tiltTimeAccumulator = 0;
      }
      break;
    case TiltPhase::Second:
      if (step()) {
        // Exactly the rotation it started from, not a blend a hair away from it.
        transform().SetRotation(originalRotation);
        tiltPhase = TiltPhase::None;
        isTilting = false;
        RaiseOnAnimationEnded();
      }
      break;
  }
}
