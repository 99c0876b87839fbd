/*
 * Makes white mask textures, paints hard-edged discs into them and measures how much of a mask
 * exceeds an alpha level. ValidSize turns a requested size into whole dimensions fit for Create,
 * and InvalidSizeMessage words a rejected one. The functions share no state beyond the texture
 * passed to them.
 */
#include "toolkit/masks/mask_brush.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

bool MaskBrush::ValidSize(const engine::Vector2& textureSize, int& width, int& height) {
  // Truncation toward zero: a component in (0, 1) would make a mask without pixels. The
  // upper bound keeps the cast defined and the pixel count inside memory.
  constexpr float kMaximum = 16384.0f;
  // Written as a negated test so that NaN, which fails every comparison, is rejected too. On
  // false, width and height stay untouched.
  if (!(textureSize.x >= 1 && textureSize.y >= 1 && textureSize.x <= kMaximum &&
        textureSize.y <= kMaximum))
    return false;
  width = static_cast<int>(textureSize.x);
  height = static_cast<int>(textureSize.y);
  return true;
}

std::shared_ptr<engine::Texture> MaskBrush::Create(int width, int height, float alpha) {
  engine::Image pixels(width, height, engine::Color32(engine::Color(1, 1, 1, alpha)));
  auto mask = std::make_shared<engine::Texture>(std::move(pixels));
  mask->name = "Mask";
  mask->Apply();
  return mask;
}

std::string MaskBrush::InvalidSizeMessage(const engine::Vector2& textureSize) {
  // Extremely large components can exceed this buffer; snprintf then cuts the text but still
  // terminates it.
  char text[96];
  std::snprintf(text, sizeof text, "Invalid texture size: (%.1f, %.1f)", textureSize.x,
                textureSize.y);
  return text;
}

void MaskBrush::PaintDisc(engine::Texture& mask, const engine::Vector2& center, int radius,
                          const engine::Color& color) {
  // NaN would pass through the clamp below and make the integer casts undefined.
  if (!std::isfinite(center.x) || !std::isfinite(center.y)) return;
  const float w = static_cast<float>(mask.width());
  const float h = static_cast<float>(mask.height());
  const float r = static_cast<float>(radius);
  // Clamped to the mask before truncating, so that the casts stay defined.
  auto bound = [](float value, float size) { return std::clamp(value, 0.0f, size); };
  const int xStart = static_cast<int>(bound(std::max(0.0f, center.x - r), w));
  // A disc wholly off the mask gives an empty range: center.x = -10 with radius 4 clamps both
  // bounds to 0.
  const int xEnd = static_cast<int>(bound(std::min(w, center.x + r), w));
  const int yStart = static_cast<int>(bound(std::max(0.0f, center.y - r), h));
  const int yEnd = static_cast<int>(bound(std::min(h, center.y + r), h));
  const engine::Color32 value(color);
  for (int x = xStart; x < xEnd; ++x) {
    for (int y = yStart; y < yEnd; ++y) {
      const float dx = static_cast<float>(x) - center.x;
      const float dy = static_cast<float>(y) - center.y;
      // Distance is taken from the pixel's integer coordinates. Pixels are overwritten, not
      // blended, and Apply is not called here, unlike in Create.
      if (std::sqrt(dx * dx + dy * dy) <= r) mask.SetPixel32(x, y, value);
    }
  }
}

float MaskBrush::CoveredShare(const engine::Texture& mask, uint8_t alphaAbove) {
  const std::vector<engine::Color32>& pixels = mask.GetPixels32();
  if (pixels.empty()) return 0;
  // Strictly above: alphas 0, 10, 200 and 255 with alphaAbove 10 give 0.5.
  const auto covered = std::count_if(pixels.begin(), pixels.end(),
                                     [alphaAbove](engine::Color32 p) { return p.a > alphaAbove; });
  return static_cast<float>(covered) / static_cast<float>(pixels.size());
}

std::string MaskBrush::DecimalText(float value) {
  char text[32];
  // Writes the shortest text that reads back as the same float, whatever the locale. No terminator
  // is added, so result.ptr marks the end.
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}
