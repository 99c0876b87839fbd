// BlinkButtonBehavior: draws attention to a screen-space button by pulsing its scale every
// blinkDelay seconds (scaled time) until the button is first clicked.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/time/routine.h"
#include "engine/ui/rect_transform.h"

class BlinkButtonBehavior : public engine::Behaviour {
 public:
  float blinkScale = 0.4f;
  float blinkDelay = 12;
  float blinkDuration = 0.4f;
  int blinkRepeatCount = 3;
  // Set by the first click; never reset.
  bool clicked = false;
  engine::Vector3 originalScale = engine::Vector3::one();
  engine::Ref<engine::ui::RectTransform> rectTransform;
  bool disabled = false;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  engine::Routine Blink();

 private:
  void SetAnimatorEnabled(bool value);
  void OnClick();
};
