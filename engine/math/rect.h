// Axis-aligned 2D rectangle (screen and UI space): position of the minimum corner and size.
#pragma once

#include <iosfwd>

#include "engine/math/vector2.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height)
      : x(x), y(y), width(width), height(height) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  // These move one edge and keep the opposite edge where it was (so the size changes).
  void SetXMin(float value);
  void SetYMin(float value);
  void SetXMax(float value) { width = value - x; }
  void SetYMax(float value) { height = value - y; }

  constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }

  // Min edges inside, max edges outside, so rects that tile share no point. Assumes a
  // non-negative width and height: a flipped rect contains nothing.
  bool Contains(const Vector2& point) const;
  // True when the interiors overlap; rects that only touch do not.
  bool Overlaps(const Rect& other) const;
};

constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) {
  return !(a == b);
}

std::ostream& operator<<(std::ostream& os, const Rect& r);

}  // namespace engine
