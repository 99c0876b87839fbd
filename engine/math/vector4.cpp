/*
 * The 4D vector operations that need a square root or clamping, with Max, Min and text output. w
 * counts like the other three components, in lengths, distances and steps alike. Normalize() does
 * the guarded division that normalized() applies to a copy.
 */
#include "engine/math/vector4.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/mathf.h"

namespace engine {

namespace {
constexpr float kNormalizeEpsilon = 1e-5f;
}

float Vector4::magnitude() const {
  return std::sqrt(sqrMagnitude());
}

Vector4 Vector4::normalized() const {
  Vector4 v = *this;
  v.Normalize();
  return v;
}

void Vector4::Normalize() {
  const float mag = magnitude();
  // Strictly greater, so a length of exactly the threshold still becomes zero.
  if (mag > kNormalizeEpsilon) {
    *this /= mag;
  } else {
    *this = zero();
  }
}

float Vector4::Distance(const Vector4& a, const Vector4& b) {
  return (a - b).magnitude();
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target,
                             float maxDistanceDelta) {
  const Vector4 delta = target - current;
  const float dist = delta.magnitude();
  // Also returns target when the points coincide and the step is negative, which would otherwise
  // divide zero by zero.
  if (dist <= maxDistanceDelta || dist == 0.0f) return target;
  return current + delta / dist * maxDistanceDelta;
}

Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

std::ostream& operator<<(std::ostream& os, const Vector4& v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

}  // namespace engine
