// Two-component float vector: screen and UI positions, sizes, 2D directions.
#pragma once

#include <iosfwd>

namespace engine {

struct Vector3;

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : x(x), y(y) {}
  // Drops z.
  explicit Vector2(const Vector3& v);

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }

  float magnitude() const;
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // Unit vector in the same direction; zero when the magnitude is below 1e-5.
  Vector2 normalized() const;

  void Set(float newX, float newY) {
    x = newX;
    y = newY;
  }
  // In place; a vector shorter than 1e-5 becomes zero rather than blowing up.
  void Normalize();

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b);
  // t is clamped to [0, 1].
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
  static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // Moves at most maxDistanceDelta towards target, never past it.
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
  }
  // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(const Vector2& from, const Vector2& to);
  // Degrees, -180..180, positive when `to` is counter-clockwise from `from` (x towards y).
  static float SignedAngle(const Vector2& from, const Vector2& to);
  // `v` turned 90 degrees counter-clockwise: (-y, x).
  static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  static Vector2 Max(const Vector2& a, const Vector2& b);
  static Vector2 Min(const Vector2& a, const Vector2& b);
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength);

  constexpr Vector2& operator+=(const Vector2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(const Vector2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(const Vector2& v) {
  return {-v.x, -v.y};
}
constexpr Vector2 operator*(const Vector2& v, float s) {
  return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, const Vector2& v) {
  return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(const Vector2& v, float s) {
  return {v.x / s, v.y / s};
}
// Exact component equality: use Approximately-style checks for computed values.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
  return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
  return !(a == b);
}

std::ostream& operator<<(std::ostream& os, const Vector2& v);

}  // namespace engine
