/*
 * Plays a click flash as a state machine that takes one step per update. A click sets isColoring,
 * the next update arms the first blend, and later ones blend, hold and blend back. The colour to
 * return to is read once at start, so a colour set elsewhere afterwards is lost at the next flash.
 */
#include "toolkit/widgets/ui_button_color_effect.h"

#include <algorithm>

#include "engine/time/time.h"

void UIButtonColorEffect::OnStartCore() {
  UIButtonHandlerBase::OnStartCore();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (spriteRenderer) originalColor = spriteRenderer->color;
}

void UIButtonColorEffect::OnUpdateCore() {
  if (!isColoring) return;
  const float dt = engine::Time::deltaTime();
  // Blends towards currentTargetColor; true once the blend has fully arrived.
  auto blend = [&] {
    squeezeTimeAccumulator += dt;
    // Reaches 1 after 1 / animationSpeed seconds: at speed 10 each blend takes 0.1 s. Without a
    // renderer the phases still advance and still end.
    const float product = squeezeTimeAccumulator * animationSpeed;
    if (engine::SpriteRenderer* r = spriteRenderer.get())
      r->color = engine::Color::Lerp(r->color, currentTargetColor, std::clamp(product, 0.0f, 1.0f));
    return product >= 1;
  };
  switch (colorPhase) {
    case ColoringPhase::None:
      colorPhase = ColoringPhase::ToTarget;
      currentTargetColor = targetColor;
      squeezeTimeAccumulator = 0;
      break;
    case ColoringPhase::ToTarget:
      if (blend()) {
        colorPhase = ColoringPhase::TargetStill;
        currentTargetColor = originalColor;
        squeezeTimeAccumulator = 0;
      }
      break;
    case ColoringPhase::TargetStill:
      squeezeTimeAccumulator += dt;
      if (squeezeTimeAccumulator >= stillTime) {
        squeezeTimeAccumulator = 0;
        colorPhase = ColoringPhase::ToOriginal;
      }
      break;
    case ColoringPhase::ToOriginal:
      if (blend()) {
        colorPhase = ColoringPhase::None;
        isColoring = false;
        RaiseOnAnimationEnded();
      }
      break;
  }
}
