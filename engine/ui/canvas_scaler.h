// CanvasScaler: picks the scale factor of the canvas on its object: a constant factor, or
// one that follows the screen size against a reference resolution.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Behaviour {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  // ConstantPixelSize: the factor itself.
  float scaleFactor = 1.0f;
  // ScaleWithScreenSize: the layout's design size, and how far the factor follows the
  // height (1) rather than the width (0). The blend is logarithmic, so 0.5 gives the
  // geometric mean of the width and height ratios.
  Vector2 referenceResolution{800.0f, 600.0f};
  float matchWidthOrHeight = 0.0f;

  // The factor for a screen of this size; a reference of zero size or a screen of zero
  // size gives 1.
  float ComputeScaleFactor(int screenWidth, int screenHeight) const;
};

}  // namespace engine::ui
