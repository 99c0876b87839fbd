// 4x4 float matrix for transforms and projections. Column-major: element (row, col) is
// m[col * 4 + row], the layout GL uniforms take directly. Points are column vectors (M * p).
#pragma once

#include <iosfwd>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

struct Matrix4x4 {
  // Default-constructed matrices are the identity.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  Vector4 GetColumn(int col) const {
    return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
  }
  Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }

  static Matrix4x4 identity();
  static Matrix4x4 zero();
  // Scales, then rotates, then translates.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& offset);
  static Matrix4x4 Rotate(const Quaternion& rotation);
  static Matrix4x4 Scale(const Vector3& scale);

  // OpenGL clip-space projections: view space looks down -z, and depth from -near to -far
  // maps to -1..1. The engine's world is left-handed (+z forward), so a camera's
  // world-to-view matrix must negate z before one of these is applied. Degenerate extents
  // (left == right, near == far, aspect == 0) give non-finite entries.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);

  // General inverse; the zero matrix when this one is singular.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;

  // Full 4x4 product with the divide by w (for projections); no guard against w == 0.
  Vector3 MultiplyPoint(const Vector3& point) const;
  // Affine transforms only: ignores the bottom row. Faster, and what TRS matrices need.
  Vector3 MultiplyPoint3x4(const Vector3& point) const;
  // Direction: the upper 3x3 only, no translation.
  Vector3 MultiplyVector(const Vector3& vector) const;

  // Scale and rotation such that TRS(position, rotation(), lossyScale()) rebuilds an affine
  // matrix without shear. A mirroring matrix reports its mirror as a negative x scale.
  Vector3 lossyScale() const;
  Quaternion rotation() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
  return !(a == b);
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& mat);

}  // namespace engine
