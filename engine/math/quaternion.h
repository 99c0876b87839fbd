// Unit quaternion for rotations. Euler angles are in degrees and compose Z first, then X,
// then Y (q = Y * X * Z).
#pragma once

#include <iosfwd>

#include "engine/math/vector3.h"

namespace engine {

// Left-handed, y up: a positive angle about z turns +x towards +y, about x turns +y towards
// +z, and about y turns +z towards +x.
struct Quaternion {
  // Default-constructed quaternions are the identity, not all zeros.
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Degrees; rotation about z, then x, then y.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(const Vector3& degrees);
  // The Euler triple that Euler() maps back to this rotation, each angle in [0, 360); x is
  // kept within [0, 90] or [270, 360). At x = 90 or 270 only y - z (or y + z) is defined, so
  // z reads back as 0 and y carries the whole turn.
  Vector3 eulerAngles() const;

  // Rotation of angleDeg degrees about axis (need not be unit length); identity for a zero axis.
  static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
  // The conjugate: the inverse rotation of a unit quaternion.
  static Quaternion Inverse(const Quaternion& q);
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations, 0..180; q and -q count as the same rotation.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Spherical interpolation along the shorter arc; t is clamped to [0, 1].
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  // Normalised linear interpolation along the shorter arc; t is clamped to [0, 1]. Cheaper than
  // Slerp, with uneven speed over large angles.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  // Rotation whose +z points along forward and whose +y is as close to up as possible.
  // Identity for a zero forward; when up is parallel to forward, some rotation taking +z to
  // forward.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  // Shortest rotation taking direction from to direction to; identity if either is zero.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  // Turns from towards to by at most maxDegreesDelta, never past it (a negative delta turns
  // away).
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                  float maxDegreesDelta);
  // Unit length copy; identity when the quaternion is (nearly) zero.
  static Quaternion Normalize(const Quaternion& q);

  Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }
  void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }
};

// a * b applies b first, then a.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
// Rotates v (assumes q has unit length).
Vector3 operator*(const Quaternion& q, const Vector3& v);
// Exact component equality; q and -q are the same rotation but compare unequal. Use
// Quaternion::Angle for a tolerance check.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
  return !(a == b);
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace engine
