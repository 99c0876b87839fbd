/*
 * The 3D vector operations that need square roots, acos, clamping or the full Vector4 type, with
 * Max, Min and text output. Normalize() guards the division to unit length and normalized() reuses
 * it, while Angle() and Project() have their own thresholds for near-zero input.
 */
#include "engine/math/vector3.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/mathf.h"
#include "engine/math/vector4.h"

namespace engine {

namespace {
constexpr float kNormalizeEpsilon = 1e-5f;
}

Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

float Vector3::magnitude() const {
  return std::sqrt(sqrMagnitude());
}

Vector3 Vector3::normalized() const {
  Vector3 v = *this;
  v.Normalize();
  return v;
}

void Vector3::Normalize() {
  const float mag = magnitude();
  // A NaN magnitude fails this comparison, so such a vector also becomes zero.
  if (mag > kNormalizeEpsilon) {
    *this /= mag;
  } else {
    *this = zero();
  }
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
  return (a - b).magnitude();
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
  const Vector3 delta = target - current;
  const float dist = delta.magnitude();
  if (dist <= maxDistanceDelta || dist == 0.0f) return target;
  return current + delta / dist * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  // denom is the product of both lengths, so two short vectors can fall below the limit together:
  // 1e-8 each gives 1e-16.
  if (denom < 1e-15f) return 0.0f;
  const float cosine = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  // Comparing squares saves the square root for vectors already within the limit, and a zero
  // vector is never divided.
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  const float sqr = onNormal.sqrMagnitude();
  if (sqr < 1e-15f) return zero();
  // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0)
  // scales by 6/4 and gives (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sqr);
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

}  // namespace engine
