#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize)
    return scaleFactor > 0 && std::isfinite(scaleFactor) ? scaleFactor : 1.0f;
  if (screenWidth <= 0 || screenHeight <= 0 || !(referenceResolution.x > 0) ||
      !(referenceResolution.y > 0))
    return 1.0f;
  // Blending the logarithms keeps the result the same whichever way the screen is
  // wider or taller than the reference: 0.5 is the geometric mean.
  float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine::ui
