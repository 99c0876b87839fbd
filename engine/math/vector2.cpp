/*
 * The 2D vector operations that need square roots, trigonometry, clamping or the full Vector3
 * type, with Max, Min and text output. Normalize() holds the small-length guard, and normalized()
 * runs it on a copy.
 */
#include "engine/math/vector2.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace engine {

namespace {
constexpr float kNormalizeEpsilon = 1e-5f;
}

Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

float Vector2::magnitude() const {
  return std::sqrt(sqrMagnitude());
}

Vector2 Vector2::normalized() const {
  Vector2 v = *this;
  v.Normalize();
  return v;
}

void Vector2::Normalize() {
  const float mag = magnitude();
  if (mag > kNormalizeEpsilon) {
    *this /= mag;
  } else {
    *this = zero();
  }
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
  return (a - b).magnitude();
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target,
                             float maxDistanceDelta) {
  const Vector2 delta = target - current;
  const float dist = delta.magnitude();
  // Catches equal points even with a negative step, so the division below never sees zero. From
  // (0, 0) to (3, 4) with step 2, dist is 5 and the result is (1.2, 1.6).
  if (dist <= maxDistanceDelta || dist == 0.0f) return target;
  return current + delta / dist * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the quotient slightly past 1 for parallel vectors, where acos would give
  // NaN.
  const float cosine = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  // Sign of the 2D cross product: (1, 0) to (0, -1) gives -1, so -90 degrees. A zero cross counts
  // as positive, so opposite vectors give 180.
  const float sign = from.x * to.y - from.y * to.x < 0.0f ? -1.0f : 1.0f;
  return Angle(from, to) * sign;
}

Vector2 Vector2::Max(const Vector2& a, const Vector2& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y)};
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
  return os << "(" << v.x << ", " << v.y << ")";
}

}  // namespace engine
