// RGBA colours: Color with float channels (nominally 0..1, unclamped in arithmetic) and
// Color32 with byte channels, as meshes and pixel buffers store them.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace engine {

struct Color32;

struct Color {
  // Default-constructed colours are clear (all zero).
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
  // Each byte divided by 255.
  explicit Color(const Color32& c);

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  // Not pure (1, 1, 0): the warmer yellow the content's colours were picked against.
  static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
  static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color grey() { return gray(); }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  // Perceived brightness (Rec. 601 weights), alpha ignored.
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

  // All four channels; t is clamped to [0, 1].
  static Color Lerp(const Color& a, const Color& b, float t);
  // h, s and v in [0, 1] (h wraps); alpha is 1.
  static Color HSVToRGB(float h, float s, float v);
  // h, s and v in [0, 1]; h is 0 for greys. Alpha is ignored.
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
};

constexpr Color operator+(const Color& x, const Color& y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
  return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Component-wise (tinting).
constexpr Color operator*(const Color& x, const Color& y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, const Color& c) {
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr bool operator==(const Color& x, const Color& y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color& x, const Color& y) {
  return !(x == y);
}

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
  // Each channel clamped to 0..1, times 255, rounded to the nearest byte; NaN gives 0.
  explicit Color32(const Color& c);
};

constexpr bool operator==(const Color32& x, const Color32& y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) {
  return !(x == y);
}

std::ostream& operator<<(std::ostream& os, const Color& c);
// Prints the bytes as numbers, not characters.
std::ostream& operator<<(std::ostream& os, const Color32& c);

}  // namespace engine
