/*
 * Pins down the edge cases of the vector types: lengths near zero, the direction of a cross
 * product, the sign of angles and the stops of the movement helpers. Rounded results go through
 * Near or EXPECT_FLOAT_EQ, the rest through exact comparison.
 */
#include <gtest/gtest.h>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "tests/engine/math/math_expect.h"

namespace engine {
namespace {

using testing_math::Near;

// The cutoff lies between a length of 5e-6, which becomes zero, and 2e-5, which still normalizes
// to a unit vector.
TEST(VectorTest, NormalizeLeavesTinyVectorsAsZero) {
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
  EXPECT_EQ(Vector2(0, 5e-6f).normalized(), Vector2::zero());
  EXPECT_EQ(Vector4(1e-6f, 1e-6f, 0, 0).normalized(), Vector4::zero());
  Vector3 v(0, 3, 4);
  v.Normalize();
  EXPECT_TRUE(Near(v, {0, 0.6f, 0.8f}));
  EXPECT_TRUE(Near(Vector3(2e-5f, 0, 0).normalized(), Vector3::right()));
}

TEST(VectorTest, CrossFollowsTheLeftHandedBasis) {
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
}

TEST(VectorTest, AnglesAndPerpendicular) {
  EXPECT_EQ(Vector2::Perpendicular({1, 0}), Vector2(0, 1));
  EXPECT_FLOAT_EQ(Vector2::SignedAngle({1, 0}, {0, 1}), 90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle({1, 0}, {0, -1}), -90.0f);
  // Opposite vectors have a cross product of zero, which gives no sign; the result must then be
  // +180, not 0 or -180.
  EXPECT_FLOAT_EQ(Vector2::SignedAngle({1, 0}, {-1, 0}), 180.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::up(), {1, 1, 0}), 45.0f);
  // A zero vector has no direction, so the expected angle is 0 instead of the NaN that dividing by
  // its length would give.
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
}

TEST(VectorTest, MovementHelpersStopAtTheirLimits) {
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 30), Vector3(10, 0, 0));
  EXPECT_EQ(Vector2::MoveTowards({1, 1}, {1, 1}, 0), Vector2(1, 1));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 1.5f), Vector3(2, 4, 6));
  EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f), Vector3(3, 6, 9));
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 0, 4}, 1), {0.6f, 0, 0.8f}));
  EXPECT_EQ(Vector3::ClampMagnitude({0.3f, 0, 0}, 1), Vector3(0.3f, 0, 0));
  // Dot product 4 * 2 = 8 over squared length 4 gives 2, and 2 * (0, 2, 0) = (0, 4, 0).
  EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), Vector3(0, 4, 0));
  EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero());
}

TEST(VectorTest, ArithmeticAndConversions) {
  const Vector3 a(1, 2, 3);
  EXPECT_EQ(2.0f * a - a / 1.0f + -a, Vector3::zero());
  EXPECT_EQ(Vector3::Scale(a, {2, 0, -1}), Vector3(2, 0, -3));
  EXPECT_EQ(Vector2(a), Vector2(1, 2));
  EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
  EXPECT_EQ(Vector3(Vector2(1, 2), 7), Vector3(1, 2, 7));
  EXPECT_EQ(Vector4(a, 1), Vector4(1, 2, 3, 1));
  EXPECT_EQ(Vector3(Vector4(1, 2, 3, 4)), a);
  EXPECT_EQ(Vector3::Max(a, {0, 5, 3}), Vector3(1, 5, 3));
  EXPECT_EQ(Vector2::Min({1, 5}, {3, -1}), Vector2(1, -1));
}

}  // namespace
}  // namespace engine
