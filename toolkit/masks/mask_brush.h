// MaskBrush: the pixel work shared by the writable masks: making the mask texture, painting
// a brush disc into it and measuring how much of it is covered.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"

class MaskBrush {
 public:
  MaskBrush() = delete;

  // The size a mask of `textureSize` gets (each component truncated toward zero), or false
  // when either is 0 or below, where no mask can be made.
  static bool ValidSize(const engine::Vector2& textureSize, int& width, int& height);
  // A W x H mask filled with white at `alpha`, without mip maps. The caller checked the size.
  static std::shared_ptr<engine::Texture> Create(int width, int height, float alpha);
  // "Invalid texture size: (0.0, 256.0)": the size as the error log shows it.
  static std::string InvalidSizeMessage(const engine::Vector2& textureSize);

  // Sets every pixel (x, y) with integer coordinates inside the mask and within `radius` of
  // `center` to `color`. Pixel positions are the integer coordinates themselves, so a disc
  // on an integer point reaches `radius` pixels left and down but radius - 1 right and up.
  // Parts outside the mask are clipped; a non-finite centre paints nothing.
  static void PaintDisc(engine::Texture& mask, const engine::Vector2& center, int radius,
                        const engine::Color& color);
  // Share of pixels whose alpha is above `alphaAbove`, 0..1.
  static float CoveredShare(const engine::Texture& mask, uint8_t alphaAbove = 0);
  // A float as the logs show it: the shortest decimal text, '.' as separator.
  static std::string DecimalText(float value);
};
