/*
 * Converts colours between float and byte channels and between RGB and HSV, and blends and prints
 * them. Float-to-byte conversion goes through ToByte for each channel. The two HSV functions share
 * one layout, a hue circle cut into six sectors, and rely on Mathf::Repeat to wrap the hue.
 */
#include "engine/math/color.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/mathf.h"

namespace engine {

namespace {

uint8_t ToByte(float channel) {
  if (std::isnan(channel)) return 0;
  // Clamping first keeps the product within 0..255, so the narrowing cast can't wrap; 0.5 gives
  // 127.5, which rounds to 128.
  return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color Color::Lerp(const Color& x, const Color& y, float t) {
  t = Mathf::Clamp01(t);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

Color Color::HSVToRGB(float h, float s, float v) {
  if (s <= 0.0f) return {v, v, v, 1.0f};
  h = Mathf::Repeat(h, 1.0f) * 6.0f;
  const int sector = std::min(Mathf::FloorToInt(h), 5);
  // f is the position within the sector. Hue 0.25 scales to 1.5, so sector 1 and f 0.5; with s and
  // v at 1, q is 0.5 and p is 0, giving (0.5, 1, 0).
  const float f = h - static_cast<float>(sector);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0:
      return {v, t, p, 1.0f};
    case 1:
      return {q, v, p, 1.0f};
    case 2:
      return {p, v, t, 1.0f};
    case 3:
      return {p, q, v, 1.0f};
    case 4:
      return {t, p, v, 1.0f};
    default:
      return {v, p, q, 1.0f};
  }
}

// The outputs must not refer to channels of rgb, since v and s are written while rgb is still
// being read.
void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  const float maxC = std::max({rgb.r, rgb.g, rgb.b});
  const float minC = std::min({rgb.r, rgb.g, rgb.b});
  const float delta = maxC - minC;
  v = maxC;
  s = maxC > 0.0f ? delta / maxC : 0.0f;
  if (delta <= 0.0f) {
    h = 0.0f;
    return;
  }
  float sixths;
  if (maxC == rgb.r) {
    sixths = (rgb.g - rgb.b) / delta;
  } else if (maxC == rgb.g) {
    sixths = 2.0f + (rgb.b - rgb.r) / delta;
  } else {
    sixths = 4.0f + (rgb.r - rgb.g) / delta;
  }
  // Hues just below red come out negative and wrap here: (1, 0, 0.5) gives -0.5 sixths, then about
  // 0.917.
  h = Mathf::Repeat(sixths / 6.0f, 1.0f);
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

std::ostream& operator<<(std::ostream& os, const Color32& c) {
  return os << "RGBA(" << static_cast<int>(c.r) << ", " << static_cast<int>(c.g) << ", "
            << static_cast<int>(c.b) << ", " << static_cast<int>(c.a) << ")";
}

}  // namespace engine
