/*
 * Moves the local scale to a target and back, one step per update, once a click has set
 * isSqueezing. The first update only arms the shrink; the end event comes after the flag is
 * cleared, so a listener may start a new squeeze.
 */
#include "toolkit/widgets/ui_button_squeeze_effect.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "toolkit/real_time.h"

void UIButtonSqueezeEffect::OnStartCore() {
  UIButtonHandlerBase::OnStartCore();
  originalScale = transform().localScale();
}

void UIButtonSqueezeEffect::OnUpdateCore() {
  if (!isSqueezing) return;
  auto step = [&] {
    squeezeTimeAccumulator += RealTime::deltaTime();
    const float product = squeezeTimeAccumulator * squeezeSpeed;
    // The step starts from the present scale, not the leg's first one: at speed 10 and 0.025 s
    // frames f is about 0.25, 0.5, 0.75, 1.
    const float f = std::clamp(product, 0.0f, 1.0f);
    const engine::Vector3 current = transform().localScale();
    transform().SetLocalScale(current + (scaleTarget - current) * f);
    return product >= 1;
  };
  switch (squeezePhase) {
    case SqueezePhase::None:
      squeezePhase = SqueezePhase::Shrink;
      scaleTarget = engine::Vector3(squeezeTargetScale.x * originalScale.x,
                                    squeezeTargetScale.y * originalScale.y,
                                    squeezeTargetScale.z * originalScale.z);
      squeezeTimeAccumulator = 0;
      break;
    case SqueezePhase::Shrink:
      if (step()) {
        squeezePhase = SqueezePhase::Expand;
        scaleTarget = originalScale;
        squeezeTimeAccumulator = 0;
      }
      break;
    case SqueezePhase::Expand:
      if (step()) {
        squeezePhase = SqueezePhase::None;
        isSqueezing = false;
        RaiseOnAnimationEnded();
      }
      break;
  }
}
