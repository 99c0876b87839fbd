// Preloader: a progress bar of three screen-space pieces below its object: the background
// "bg_loader" (its width is the bar's), the stretching "loaderMiddle" and the tip
// "loaderEnd" that rides on the middle's end.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine::ui {
class RectTransform;
}

class Preloader : public engine::Behaviour {
 public:
  float maxWidth = 100;
  float tipSize = 0;
  engine::Ref<engine::ui::RectTransform> middleTransf;
  engine::Ref<engine::ui::RectTransform> endTransf;

  void Start() override;
  // Clamped to 0..1; nothing without a middle piece.
  void SetProgress(float value);
};
