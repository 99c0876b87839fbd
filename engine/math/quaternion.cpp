#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// Euler conversions and basis maths run in double so that round trips through the float
// fields stay within a few millionths of a degree.
struct QuatD {
  double x, y, z, w;
};

QuatD Mul(const QuatD& a, const QuatD& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quaternion ToFloat(const QuatD& q) {
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
          static_cast<float>(q.w)};
}

QuatD ToDouble(const Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}

QuatD NormalizedD(const QuatD& q) {
  const double mag = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (mag < 1e-12) return {0.0, 0.0, 0.0, 1.0};
  return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

constexpr double kDeg2RadD = 3.14159265358979323846 / 180.0;
constexpr double kRad2DegD = 180.0 / 3.14159265358979323846;

// Into [0, 360). Angles within float noise of a whole turn read as exactly 0 (not -0, 1e-15
// or 359.9999999), so that content comparing against 0 sees 0.
float WrapDegrees(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0.0) d += 360.0;
  if (d < 1e-5 || d > 360.0 - 1e-5) return 0.0f;
  const float f = static_cast<float>(d);
  return f >= 360.0f ? 0.0f : f;
}

struct Vec3D {
  double x, y, z;
};

Vec3D CrossD(const Vec3D& a, const Vec3D& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double DotD(const Vec3D& a, const Vec3D& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Zero for a (nearly) zero vector.
Vec3D Normalized(const Vec3D& v) {
  const double mag = std::sqrt(DotD(v, v));
  if (mag < 1e-12) return {0.0, 0.0, 0.0};
  return {v.x / mag, v.y / mag, v.z / mag};
}
bool IsZero(const Vec3D& v) {
  return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}
Vec3D ToDouble(const Vector3& v) {
  return {v.x, v.y, v.z};
}

// Rotation whose columns are the orthonormal basis (xAxis, yAxis, zAxis).
QuatD FromBasis(const Vec3D& xa, const Vec3D& ya, const Vec3D& za) {
  const double m00 = xa.x, m10 = xa.y, m20 = xa.z;
  const double m01 = ya.x, m11 = ya.y, m21 = ya.z;
  const double m02 = za.x, m12 = za.y, m22 = za.z;
  const double trace = m00 + m11 + m22;
  QuatD q;
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
  }
  return NormalizedD(q);
}

QuatD FromToD(const Vec3D& from, const Vec3D& to) {
  const Vec3D f = Normalized(from);
  const Vec3D t = Normalized(to);
  if (IsZero(f) || IsZero(t)) return {0.0, 0.0, 0.0, 1.0};
  const double d = DotD(f, t);
  if (d < -1.0 + 1e-9) {
    // Opposite directions: any axis at right angles to from will do.
    Vec3D axis = CrossD(f, {1.0, 0.0, 0.0});
    if (DotD(axis, axis) < 1e-6) axis = CrossD(f, {0.0, 1.0, 0.0});
    axis = Normalized(axis);
    return {axis.x, axis.y, axis.z, 0.0};
  }
  const Vec3D c = CrossD(f, t);
  return NormalizedD({c.x, c.y, c.z, 1.0 + d});
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  QuatD qa = NormalizedD(ToDouble(a));
  QuatD qb = NormalizedD(ToDouble(b));
  double cosine = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
  if (cosine < 0.0) {
    qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    cosine = -cosine;
  }
  double wa, wb;
  if (cosine > 0.9999) {
    // Nearly equal: sin(theta) is too small to divide by, and a straight line is as good.
    wa = 1.0 - t;
    wb = t;
  } else {
    const double theta = std::acos(std::min(cosine, 1.0));
    const double s = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return ToFloat(NormalizedD({qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb,
                              qa.w * wa + qb.w * wb}));
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const double hx = xDeg * kDeg2RadD * 0.5;
  const double hy = yDeg * kDeg2RadD * 0.5;
  const double hz = zDeg * kDeg2RadD * 0.5;
  const QuatD qx{std::sin(hx), 0.0, 0.0, std::cos(hx)};
  const QuatD qy{0.0, std::sin(hy), 0.0, std::cos(hy)};
  const QuatD qz{0.0, 0.0, std::sin(hz), std::cos(hz)};
  return ToFloat(Mul(Mul(qy, qx), qz));
}

Quaternion Quaternion::Euler(const Vector3& degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 Quaternion::eulerAngles() const {
  constexpr double kHalfPi = 0.5 * 3.14159265358979323846;
  const QuatD q = NormalizedD(ToDouble(*this));
  const double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  // Entries of the rotation matrix Y * X * Z: m12 = -sin(x); column 2 holds sin(y) and
  // cos(y) scaled by cos(x), row 1 the same for z.
  const double m00 = 1.0 - 2.0 * (yy + zz), m01 = 2.0 * (xy - wz), m02 = 2.0 * (xz + wy);
  const double m10 = 2.0 * (xy + wz), m11 = 1.0 - 2.0 * (xx + zz), m12 = 2.0 * (yz - wx);
  const double m22 = 1.0 - 2.0 * (xx + yy);
  const double sinX = -m12;
  const double cosX = std::sqrt(m10 * m10 + m11 * m11);
  double x, y, z;
  if (cosX > 1e-5) {
    x = std::atan2(sinX, cosX);
    y = std::atan2(m02, m22);
    // z from what is left once Y and X are undone. Near x = +-90 y is poorly determined by
    // column 2, and this absorbs its error so that the triple still rebuilds the rotation.
    const QuatD yx = Mul({0.0, std::sin(y / 2), 0.0, std::cos(y / 2)},
                         {std::sin(x / 2), 0.0, 0.0, std::cos(x / 2)});
    const QuatD rest = Mul({-yx.x, -yx.y, -yx.z, yx.w}, q);
    z = 2.0 * std::atan2(rest.z, rest.w);
  } else {
    // Gimbal lock: at x = +-90 y and z turn about the same axis, so z is folded into y.
    x = sinX > 0.0 ? kHalfPi : -kHalfPi;
    y = sinX > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
    z = 0.0;
  }
  return {WrapDegrees(x * kRad2DegD), WrapDegrees(y * kRad2DegD), WrapDegrees(z * kRad2DegD)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
  const Vec3D n = Normalized(ToDouble(axis));
  if (IsZero(n)) return identity();
  const double h = angleDeg * kDeg2RadD * 0.5;
  const double s = std::sin(h);
  return ToFloat({n.x * s, n.y * s, n.z * s, std::cos(h)});
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  return {-q.x, -q.y, -q.z, q.w};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // Angle of the relative rotation a^-1 * b; atan2 keeps small angles exact where acos of
  // the dot product would round them to zero.
  const QuatD qa = NormalizedD(ToDouble(a));
  const QuatD qb = NormalizedD(ToDouble(b));
  const QuatD r = Mul({-qa.x, -qa.y, -qa.z, qa.w}, qb);
  const double v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return static_cast<float>(2.0 * std::atan2(v, std::fabs(r.w)) * kRad2DegD);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float wa = 1.0f - t;
  const float wb = t * sign;
  return Normalize(
      {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vec3D z = Normalized(ToDouble(forward));
  if (IsZero(z)) return identity();
  const Vec3D x = Normalized(CrossD(ToDouble(up), z));
  if (IsZero(x) || std::fabs(DotD(Normalized(ToDouble(up)), z)) > 1.0 - 1e-9) {
    return ToFloat(FromToD({0.0, 0.0, 1.0}, z));
  }
  const Vec3D y = CrossD(z, x);
  return ToFloat(FromBasis(x, y, z));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  return ToFloat(FromToD(ToDouble(from), ToDouble(to)));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  const float mag = std::sqrt(Dot(q, q));
  if (mag < 1e-6f) return identity();
  return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& q, const Vector3& v) {
  // v + w * t + u x t with t = 2 (u x v): q v q* without building the matrix.
  const Vector3 u(q.x, q.y, q.z);
  const Vector3 t = 2.0f * Vector3::Cross(u, v);
  return v + q.w * t + Vector3::Cross(u, t);
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace engine
