// UIButtonColorEffect: on click, blends the sprite renderer of its object to targetColor,
// holds it for stillTime seconds and blends back, all on scaled time.
#pragma once

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/sprite_renderer.h"
#include "toolkit/widgets/ui_button_handler_base.h"

class UIButtonColorEffect : public UIButtonHandlerBase {
 public:
  enum class ColoringPhase { None = 0, ToTarget = 1, TargetStill = 2, ToOriginal = 3 };

  UIButtonColorEffect() = default;

  engine::Color targetColor = engine::Color::white();
  bool isColoring = false;
  float animationSpeed = 10;
  float stillTime = 10;
  engine::Color currentTargetColor = engine::Color::white();
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  ColoringPhase colorPhase = ColoringPhase::None;
  engine::Color originalColor = engine::Color::white();
  float squeezeTimeAccumulator = 0;

  void OnStartCore() override;
  void OnUpdateCore() override;
  // A click while the flash runs changes nothing.
  void OnButtonClick() override { isColoring = true; }
};
