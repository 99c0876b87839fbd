// UIButtonSqueezeEffect: on click, shrinks its object to squeezeTargetScale of its rest
// scale and grows it back, on real time (so also under an open window).
#pragma once

#include "engine/math/vector3.h"
#include "toolkit/widgets/ui_button_handler_base.h"

class UIButtonSqueezeEffect : public UIButtonHandlerBase {
 public:
  enum class SqueezePhase { None = 0, Shrink = 1, Expand = 2 };

  UIButtonSqueezeEffect() = default;

  engine::Vector3 squeezeTargetScale = engine::Vector3(0.8f, 0.8f, 1.0f);
  bool isSqueezing = false;
  float squeezeSpeed = 10;
  SqueezePhase squeezePhase = SqueezePhase::None;
  engine::Vector3 scaleTarget = engine::Vector3::one();
  float squeezeTimeAccumulator = 0;
  // The local scale at start, all three axes: the squeeze always returns to it.
  engine::Vector3 originalScale = engine::Vector3::one();

  void OnStartCore() override;
  void OnUpdateCore() override;
  void OnButtonClick() override { isSqueezing = true; }
};
