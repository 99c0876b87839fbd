/*
 * Covers 4x4 matrix storage, composition, inversion, projection and decomposition. Results are
 * compared with the same transform computed another way, such as applying scale, rotation and
 * translation by hand, or with corners of a view volume whose image is known. Vectors are columns,
 * so in a product the rightmost matrix acts first. The view volume lies along negative z and maps
 * to -1..1 on each axis.
 */
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

#include "tests/engine/math/math_expect.h"

namespace engine {
namespace {

using testing_math::Near;
using testing_math::SameRotation;

// Uses EXPECT rather than ASSERT so that one failure lists every differing element with its row
// and column.
void ExpectMatrixNear(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-5f) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), tol) << "(" << r << ", " << c << ")";
  }
}

TEST(Matrix4x4Test, StorageIsColumnMajor) {
  const Matrix4x4 t = Matrix4x4::Translate({5, 6, 7});
  // An element sits at row + 4 * column, so the translation in column 3 fills m[12] to m[14].
  EXPECT_EQ(t.m[12], 5.0f);
  EXPECT_EQ(t.m[13], 6.0f);
  EXPECT_EQ(t.m[14], 7.0f);
  EXPECT_EQ(t(0, 3), 5.0f);
  EXPECT_EQ(t.GetColumn(3), Vector4(5, 6, 7, 1));
  EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 5));
  EXPECT_EQ(Matrix4x4(), Matrix4x4::identity());
}

TEST(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
  const Vector3 pos(1, -2, 3);
  const Quaternion rot = Quaternion::Euler(30, 60, 90);
  const Vector3 scale(2, 3, 0.5f);
  const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
  const Vector3 p(0.5f, 4, -1);
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), pos + rot * Vector3::Scale(scale, p), 1e-5f));
  // MultiplyVector treats its argument as a direction, so pos is absent from the expected value.
  EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(scale, p), 1e-5f));
  ExpectMatrixNear(m, Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale));
}

TEST(Matrix4x4Test, InverseUndoesTrsAndGeneralMatrices) {
  const Matrix4x4 trs =
      Matrix4x4::TRS({4, 5, -6}, Quaternion::Euler(-40, 15, 200), {1.5f, 2, 0.25f});
  // Both orders are checked, because a wrong inverse of a non-uniformly scaled matrix could pass
  // on one side and be overlooked.
  ExpectMatrixNear(trs * trs.inverse(), Matrix4x4::identity());
  ExpectMatrixNear(trs.inverse() * trs, Matrix4x4::identity());
  const Vector3 p(3, -1, 2);
  EXPECT_TRUE(Near(trs.inverse().MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p, 1e-4f));

  // A projection's bottom row is not (0, 0, 0, 1), so a shortcut inverse meant for affine matrices
  // would fail here.
  const Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
  ExpectMatrixNear(proj * proj.inverse(), Matrix4x4::identity(), 1e-4f);
  // Transposing just moves elements, so the tolerance is zero.
  ExpectMatrixNear(trs.transpose().transpose(), trs, 0.0f);
}

TEST(Matrix4x4Test, SingularMatrixInvertsToZero) {
  // A zero y scale makes the determinant 0. The result is the zero matrix, not infinities or NaN,
  // and callers can test for it.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
  EXPECT_EQ(Matrix4x4::zero().inverse(), Matrix4x4::zero());
  EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).determinant(), 24.0f);
}

TEST(Matrix4x4Test, MultiplyPointDividesByWButPoint3x4DoesNot) {
  const Matrix4x4 affine = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 45, 0), Vector3::one());
  const Vector3 p(2, 0, -1);
  EXPECT_TRUE(Near(affine.MultiplyPoint(p), affine.MultiplyPoint3x4(p)));

  const Matrix4x4 proj = Matrix4x4::Perspective(90, 1, 1, 10);
  // With a 90 degree field of view and aspect 1, the half height equals the distance, which puts
  // the corner at x = y = 10 for depth 10.
  const Vector3 onFar(10, 10, -10);  // the far plane's top-right corner
  EXPECT_TRUE(Near(proj.MultiplyPoint(onFar), {1, 1, 1}, 1e-5f));
  // Without the divide the result is the clip-space position (w = 10 here).
  EXPECT_TRUE(Near(proj.MultiplyPoint3x4(onFar), {10, 10, 10}, 1e-4f));
}

TEST(Matrix4x4Test, ProjectionsMapTheViewVolumeToGlClipSpace) {
  const Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -3, 3, 0.5f, 20);
  EXPECT_TRUE(Near(ortho.MultiplyPoint({-4, -3, -0.5f}), {-1, -1, -1}));
  EXPECT_TRUE(Near(ortho.MultiplyPoint({4, 3, -20}), {1, 1, 1}));
  // The depth midway between the planes, (0.5 + 20) / 2 = 10.25, maps to 0 because an orthographic
  // projection is linear in z.
  EXPECT_TRUE(Near(ortho.MultiplyPoint({0, 0, -10.25f}), {0, 0, 0}));

  const Matrix4x4 persp = Matrix4x4::Perspective(60, 2, 0.5f, 50);
  EXPECT_NEAR(persp.MultiplyPoint({0, 0, -0.5f}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(persp.MultiplyPoint({0, 0, -50}).z, 1.0f, 1e-5f);
  // Top edge of the near plane at tan(30 deg) * near; the sides twice as wide.
  const float top = 0.5f * 0.57735027f;
  EXPECT_TRUE(Near(persp.MultiplyPoint({2 * top, top, -0.5f}), {1, 1, -1}, 1e-5f));
}

TEST(Matrix4x4Test, RotationAndLossyScaleRebuildTheMatrix) {
  struct Case {
    Quaternion rot;
    Vector3 scale;
  };
  // The last two cases contain a single negative factor, which makes the matrix a mirror with a
  // negative determinant.
  const Case cases[] = {{Quaternion::Euler(10, 20, 30), {1, 1, 1}},
                        {Quaternion::Euler(-70, 150, 5), {2, 0.5f, 3}},
                        {Quaternion::Euler(0, 0, 0), {-2, 1, 1}},
                        {Quaternion::Euler(30, 0, 60), {2, -3, 4}}};
  for (const Case& c : cases) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, c.rot, c.scale);
    // Rotation and scale are judged together by rebuilding the matrix, since a mirror can be split
    // into the two in several ways.
    const Matrix4x4 rebuilt = Matrix4x4::TRS({1, 2, 3}, m.rotation(), m.lossyScale());
    ExpectMatrixNear(rebuilt, m);
    // With a negative factor the sign may come back on another axis with a different rotation, so
    // the original parts are expected back just for positive scales.
    if (c.scale.x > 0 && c.scale.y > 0 && c.scale.z > 0) {
      EXPECT_TRUE(SameRotation(m.rotation(), c.rot));
      EXPECT_TRUE(Near(m.lossyScale(), c.scale));
    }
  }
  // A mirror reports as a negative x scale.
  EXPECT_LT(Matrix4x4::Scale({1, 1, -1}).lossyScale().x, 0.0f);
}

}  // namespace
}  // namespace engine
