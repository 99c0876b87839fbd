// Three-component float vector: world positions, directions, scales and Euler angles.
// Left-handed: x right, y up, z forward.
#pragma once

#include <iosfwd>

#include "engine/math/vector2.h"

namespace engine {

struct Vector4;

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}
  constexpr explicit Vector3(const Vector2& v, float z = 0.0f) : x(v.x), y(v.y), z(z) {}
  // Drops w (no perspective divide).
  explicit Vector3(const Vector4& v);

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

  float magnitude() const;
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Unit vector in the same direction; zero when the magnitude is below 1e-5.
  Vector3 normalized() const;

  void Set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }
  // In place; a vector shorter than 1e-5 becomes zero rather than blowing up.
  void Normalize();

  static constexpr float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
  }
  // The usual formula; in this left-handed basis Cross(right, up) == forward.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b);
  // t is clamped to [0, 1].
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Moves at most maxDistanceDelta towards target, never past it.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(const Vector3& from, const Vector3& to);
  static Vector3 Max(const Vector3& a, const Vector3& b);
  static Vector3 Min(const Vector3& a, const Vector3& b);
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
  // Projection of v onto the line along onNormal; zero when onNormal is (nearly) zero.
  static Vector3 Project(const Vector3& v, const Vector3& onNormal);

  constexpr Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& v) {
  return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(const Vector3& v, float s) {
  return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, const Vector3& v) {
  return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(const Vector3& v, float s) {
  return {v.x / s, v.y / s, v.z / s};
}
// Exact component equality: use a tolerance for computed values.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
  return !(a == b);
}

std::ostream& operator<<(std::ostream& os, const Vector3& v);

}  // namespace engine
