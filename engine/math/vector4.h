// Four-component float vector: homogeneous coordinates, matrix rows and columns, shader
// parameters and tangents.
#pragma once

#include <iosfwd>

#include "engine/math/vector3.h"

namespace engine {

// Plain value type with w treated as an ordinary component: no operation here divides by it or
// keeps it at 1.
struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  // w defaults to 0, the homogeneous form of a direction; pass 1 for a point that a translation
  // should move. Explicit, so a Vector3 does not gain a w unnoticed.
  constexpr explicit Vector4(const Vector3& v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}

  static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  float magnitude() const;
  // Includes w, so (0, 0, 0, 1) has length 1.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // Unit vector in the same direction; zero when the magnitude is below 1e-5.
  Vector4 normalized() const;

  void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }
  // In place; a vector shorter than 1e-5 becomes zero rather than blowing up.
  void Normalize();

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(const Vector4& a, const Vector4& b);
  // t is clamped to [0, 1].
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
  // A t outside [0, 1] extrapolates: from 2 to 4, t 1.5 gives 5. At t 1, rounding may leave the
  // result slightly off b.
  static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
  }
  // Steps along the straight 4D line and returns target itself once it is within maxDistanceDelta.
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static Vector4 Max(const Vector4& a, const Vector4& b);
  static Vector4 Min(const Vector4& a, const Vector4& b);

  constexpr Vector4& operator+=(const Vector4& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
  }
  constexpr Vector4& operator-=(const Vector4& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    w -= o.w;
    return *this;
  }
  // s is passed by value, so v *= v.x scales all four components by the old x.
  constexpr Vector4& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
  }
  // A zero s yields infinities or NaN, so Normalize() tests the length before calling this.
  constexpr Vector4& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    w /= s;
    return *this;
  }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
// Subtracting two points with w 1 gives w 0, a direction.
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& v) {
  return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vector4 operator*(const Vector4& v, float s) {
  return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& v) {
  return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(const Vector4& v, float s) {
  return {v.x / s, v.y / s, v.z / s, v.w / s};
}
// Exact comparison: computed values may differ by rounding, and a vector holding NaN is not equal
// to itself.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) {
  return !(a == b);
}

std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace engine
