/*
 * Builds, combines, inverts and takes apart 4x4 transforms. The builders start from the identity
 * that a default-constructed matrix holds and overwrite only the entries they need, except
 * Perspective, which starts from zero. inverse and determinant share one double-precision
 * elimination, whose return of exactly 0 means singular. lossyScale measures the columns against
 * the axes that rotation returns, so the two must change together.
 */
#include "engine/math/matrix4x4.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// Gaussian elimination with partial pivoting in double. Fills inverse when asked; returns the
// determinant, 0 when a pivot vanishes relative to the matrix's largest entry.
double Eliminate(const Matrix4x4& mat, Matrix4x4* inverse) {
  // Left half is mat, right half the identity; the row steps that turn the left into the identity
  // turn the right into the inverse.
  double a[4][8];
  double largest = 0.0;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      a[r][c] = mat(r, c);
      a[r][c + 4] = r == c ? 1.0 : 0.0;
      largest = std::max(largest, std::fabs(a[r][c]));
    }
  }
  if (largest == 0.0) return 0.0;
  double det = 1.0;
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r) {
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    }
    // The limit is relative: with a largest entry of 1000, a pivot of 1e-9 or less counts as
    // singular. inverse has not been written yet here.
    if (std::fabs(a[pivot][col]) <= 1e-12 * largest) return 0.0;
    if (pivot != col) {
      for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
      det = -det;
    }
    const double p = a[col][col];
    // Dividing the row by p takes that factor out of the determinant, so it is collected first:
    // Scale(2, 3, 4) gives 2 * 3 * 4 * 1 = 24.
    det *= p;
    for (int c = 0; c < 8; ++c) a[col][c] /= p;
    for (int r = 0; r < 4; ++r) {
      if (r == col || a[r][col] == 0.0) continue;
      // Copied because the loop below zeroes a[r][col] itself before it reaches the later columns.
      const double f = a[r][col];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  if (inverse != nullptr) {
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) (*inverse)(r, c) = static_cast<float>(a[r][c + 4]);
    }
  }
  return det;
}

Vector3 Column3(const Matrix4x4& mat, int col) {
  return {mat(0, col), mat(1, col), mat(2, col)};
}

}  // namespace

Matrix4x4 Matrix4x4::identity() {
  return Matrix4x4();
}

Matrix4x4 Matrix4x4::zero() {
  Matrix4x4 r;
  for (float& v : r.m) v = 0.0f;
  return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
  // Scaling the columns equals Rotate * Scale, so scale acts along the unrotated axes; the
  // translation goes in afterwards and stays unscaled.
  Matrix4x4 r = Rotate(rotation);
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= scale.x;
    r(row, 1) *= scale.y;
    r(row, 2) *= scale.z;
  }
  r(0, 3) = position.x;
  r(1, 3) = position.y;
  r(2, 3) = position.z;
  return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
  Matrix4x4 r;
  r(0, 3) = offset.x;
  r(1, 3) = offset.y;
  r(2, 3) = offset.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  // q must have unit length, as nothing here normalises it: (0, 0, 2, 0) would put 1 - 2 * 4 = -7
  // at (0, 0) instead of -1.
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r;
  r(0, 0) = 1.0f - 2.0f * (yy + zz);
  r(0, 1) = 2.0f * (xy - wz);
  r(0, 2) = 2.0f * (xz + wy);
  r(1, 0) = 2.0f * (xy + wz);
  r(1, 1) = 1.0f - 2.0f * (xx + zz);
  r(1, 2) = 2.0f * (yz - wx);
  r(2, 0) = 2.0f * (xz - wy);
  r(2, 1) = 2.0f * (yz + wx);
  r(2, 2) = 1.0f - 2.0f * (xx + yy);
  return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
  Matrix4x4 r;
  r(0, 0) = scale.x;
  r(1, 1) = scale.y;
  r(2, 2) = scale.z;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  const float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 r = zero();
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  r(2, 2) = (zFar + zNear) / (zNear - zFar);
  r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
  // Makes w equal -z, so the divide by w shrinks distant points. With near 1 and far 3, z = -3
  // gives 6 - 3 = 3 over w = 3, which is depth 1.
  r(3, 2) = -1.0f;
  return r;
}

Matrix4x4 Matrix4x4::inverse() const {
  Matrix4x4 r;
  // After a failure r is still the identity, which would pass for a real inverse.
  if (Eliminate(*this, &r) == 0.0) return zero();
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  }
  return r;
}

float Matrix4x4::determinant() const {
  // Narrowing can round to 0 where inverse still succeeds: a diagonal of four 1e-12 entries gives
  // 1e-48, below float's range.
  return static_cast<float>(Eliminate(*this, nullptr));
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Matrix4x4& a = *this;
  const float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
  const float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
  const float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
  const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  return {x / w, y / w, z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Quaternion Matrix4x4::rotation() const {
  const Vector3 c0 = Column3(*this, 0);
  const Vector3 c1 = Column3(*this, 1);
  Vector3 forward = Column3(*this, 2);
  Vector3 up = c1;
  // A zero scale on one axis flattens its column; rebuild it from the other two.
  if (forward.sqrMagnitude() < 1e-20f) forward = Vector3::Cross(c0, c1);
  // Runs after forward is repaired because it uses it. If columns 1 and 2 are both flat, forward
  // stays zero and LookRotation returns the identity.
  if (up.sqrMagnitude() < 1e-20f) up = Vector3::Cross(forward, c0);
  return Quaternion::LookRotation(forward, up);
}

Vector3 Matrix4x4::lossyScale() const {
  const Quaternion r = rotation();
  // Dot products keep the sign that lengths would lose. Scale(1, -2, 1) reads back as a half turn
  // about z with scale (-1, 2, 1), which rebuilds the same matrix.
  return {Vector3::Dot(Column3(*this, 0), r * Vector3::right()),
          Vector3::Dot(Column3(*this, 1), r * Vector3::up()),
          Vector3::Dot(Column3(*this, 2), r * Vector3::forward())};
}

// The product applies b first, then a.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) +
                    a(row, 3) * b(3, col);
    }
  }
  return r;
}

// No divide by w; v.w = 1 picks up the translation and v.w = 0 leaves it out.
Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// Exact comparison without tolerance; a matrix holding a NaN is unequal even to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i) {
    if (a.m[i] != b.m[i]) return false;
  }
  return true;
}

// Prints by row, unlike the storage order, on one line: the identity starts "[1, 0, 0, 0; 0, 1, 0,
// 0;".
std::ostream& operator<<(std::ostream& os, const Matrix4x4& mat) {
  for (int row = 0; row < 4; ++row) {
    os << (row == 0 ? "[" : " ");
    for (int col = 0; col < 4; ++col) os << (col == 0 ? "" : ", ") << mat(row, col);
    os << (row == 3 ? "]" : ";");
  }
  return os;
}

}  // namespace engine
