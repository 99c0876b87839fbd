/*
 * Tests rotations against axis formulas written out by hand, so that an error in the quaternion
 * code cannot hide in the expected values. The helpers RotX, RotY and RotZ supply that reference
 * for Euler order and sign. Later tests build on the conventions fixed there: z, then x, then y,
 * angles in degrees, and the right operand of a product acting first. Rotations are compared by
 * angle where q and -q must count as equal, and exactly where a specific result such as identity
 * is promised.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/mathf.h"
#include "tests/engine/math/math_expect.h"

namespace engine {
namespace {

using testing_math::Near;
using testing_math::SameRotation;

// Reference rotations written from the axis matrices, independent of the quaternion code.
Vector3 RotX(float deg, const Vector3& v) {
  // The angle is converted and evaluated in double, so the reference adds practically no error to
  // the float result under test.
  const double a = deg * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
  // Turns y towards z: at 90 degrees, (0, 1, 0) becomes (0, 0, 1).
  return {v.x, static_cast<float>(c * v.y - s * v.z), static_cast<float>(s * v.y + c * v.z)};
}
Vector3 RotY(float deg, const Vector3& v) {
  const double a = deg * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
  // The signs of s are swapped compared with the other two axes because this one turns z towards
  // x: at 90 degrees, (0, 0, 1) becomes (1, 0, 0).
  return {static_cast<float>(c * v.x + s * v.z), v.y, static_cast<float>(-s * v.x + c * v.z)};
}
Vector3 RotZ(float deg, const Vector3& v) {
  const double a = deg * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
  // Turns x towards y: at 90 degrees, (1, 0, 0) becomes (0, 1, 0).
  return {static_cast<float>(c * v.x - s * v.y), static_cast<float>(s * v.x + c * v.y), v.z};
}

TEST(QuaternionTest, PositiveAnglesFollowTheLeftHandedConvention) {
  EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up()));
  EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::up(), Vector3::forward()));
  EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
  // The axis has length 5, so AngleAxis must normalise it; otherwise the result would not be a
  // pure 90 degree rotation.
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3(0, 0, 5)) * Vector3::right(), Vector3::up()));
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  const Vector3 angles[] = {{30, 45, 60}, {-20, 170, 5}, {90, 10, 20}, {45, -135, 270}};
  const Vector3 probes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -2, 1.5f}};
  for (const Vector3& e : angles) {
    const Quaternion q = Quaternion::Euler(e);
    // The product reads right to left: z is applied first, then x, then y, matching the nested
    // reference calls below.
    const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                                Quaternion::AngleAxis(e.x, Vector3::right()) *
                                Quaternion::AngleAxis(e.z, Vector3::forward());
    EXPECT_TRUE(SameRotation(q, composed)) << e;
    for (const Vector3& v : probes) {
      EXPECT_TRUE(Near(q * v, RotY(e.y, RotX(e.x, RotZ(e.z, v))), 1e-5f)) << e << " on " << v;
    }
  }
}

// readBack is the equivalent triple eulerAngles should return, which differs from input when an
// angle is out of range or the pose has several descriptions.
struct EulerCase {
  Vector3 input;
  Vector3 readBack;
};

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, 0, 0}, {330, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, -45}, {0, 0, 315}},
      {{10, -20, -30}, {10, 340, 330}},
      {{0, 180, 0}, {0, 180, 0}},
      {{0, 0, 180}, {0, 0, 180}},
      {{0, 270, 0}, {0, 270, 0}},
      {{270, 0, 0}, {270, 0, 0}},
      {{400, -400, 720}, {40, 320, 0}},
      {{360, 360, 360}, {0, 0, 0}},
      // x beyond 90 has no triple of its own: the same rotation reads back with y and z
      // turned by 180.
      {{180, 0, 0}, {0, 180, 180}},
      {{120, 30, 0}, {60, 210, 180}},
      // Gimbal lock: z folds into y (y - z at +90, y + z at -90).
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
  };
  for (const EulerCase& c : cases) {
    const Vector3 e = Quaternion::Euler(c.input).eulerAngles();
    // The upper bound is exclusive: a tiny negative angle must not come back as 360 itself.
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f) << c.input;
      EXPECT_LT(a, 360.0f) << c.input;
    }
    // DeltaAngle compares across the wrap, so 359.9999 still matches an expected 0 where a plain
    // difference would be almost 360.
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, c.readBack.x), 0.0f, 1e-3f) << c.input << " -> " << e;
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, c.readBack.y), 0.0f, 1e-3f) << c.input << " -> " << e;
    EXPECT_NEAR(Mathf::DeltaAngle(e.z, c.readBack.z), 0.0f, 1e-3f) << c.input << " -> " << e;
    // Also confirms that the returned triple describes the same rotation, so a wrong entry in the
    // table cannot pass on its numbers alone.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(c.input))) << c.input;
  }
}

TEST(QuaternionTest, EulerAnglesRebuildTheRotationNearGimbalLock) {
  // These pitches lie on both sides of the point where y and z become interchangeable. Individual
  // angles are unstable there, so the rebuilt rotation is compared instead of the triple.
  for (float x : {89.0f, 89.9f, 89.999f, 90.001f, -89.99f, -89.9999f}) {
    for (float y : {0.0f, 37.0f, -150.0f}) {
      for (float z : {0.0f, 25.0f, 300.0f}) {
        const Quaternion q = Quaternion::Euler(x, y, z);
        // The tolerance is ten times the default because float precision suffers close to the
        // poles.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.01f))
            << Vector3(x, y, z) << " -> " << q.eulerAngles();
      }
    }
  }
}

TEST(QuaternionTest, ProductAppliesRightOperandFirst) {
  const Quaternion yaw = Quaternion::Euler(0, 90, 0);
  const Quaternion roll = Quaternion::Euler(0, 0, 90);
  // roll takes right to up; yaw leaves up alone.
  EXPECT_TRUE(Near((yaw * roll) * Vector3::right(), Vector3::up()));
  // yaw takes right to back; roll leaves back alone.
  EXPECT_TRUE(Near((roll * yaw) * Vector3::right(), Vector3::back()));
  const Quaternion q = Quaternion::Euler(20, 50, 70);
  // Inverse is checked twice: as a product that gives identity, and by returning a rotated vector
  // to its start.
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
  const Vector3 v(1, 2, 3);
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpUpright) {
  const Vector3 dir(1, 1, 1);
  const Quaternion q = Quaternion::LookRotation(dir);
  EXPECT_TRUE(Near(q * Vector3::forward(), dir.normalized()));
  // A level right vector means no roll about the view direction; the up check below rules out the
  // upside-down solution, which is level too.
  EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-6f);  // no roll
  EXPECT_GT((q * Vector3::up()).y, 0.0f);
  EXPECT_TRUE(
      SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
  // Degenerate inputs still give a usable rotation.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  // Looking along the up axis leaves no sideways direction to derive from the two, so a fallback
  // is needed. The test fixes just where forward points, not the roll.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
}

TEST(QuaternionTest, FromToRotationTakesOneDirectionToTheOther) {
  // Includes lengths other than 1, which must not affect the result, identical directions, and
  // exact opposites. For opposites the cross product is zero, so an axis has to be chosen another
  // way.
  const Vector3 pairs[][2] = {{{1, 0, 0}, {0, 1, 0}},      {{0, 0, 2}, {3, 0, 0}},
                              {{1, 2, 3}, {-1, 2, -0.5f}}, {{1, 0, 0}, {-1, 0, 0}},
                              {{0, 1, 0}, {0, -1, 0}},     {{1, 1, 0}, {1, 1, 0}}};
  for (const auto& p : pairs) {
    const Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
    EXPECT_TRUE(Near(q * p[0].normalized(), p[1].normalized())) << p[0] << " -> " << p[1];
  }
}

TEST(QuaternionTest, AngleIsExactForSmallAndOppositeSignedRotations) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  // At 0.05 degrees the cosine of the half angle differs from 1 by about 1e-7, close to float
  // resolution, so an arccosine of the dot product would be too coarse for this tolerance.
  EXPECT_NEAR(Quaternion::Angle(q, q * Quaternion::AngleAxis(0.05f, Vector3::up())), 0.05f, 1e-3f);
  // Negating all four components describes the same rotation, so the angle is 0 and not 360.
  EXPECT_NEAR(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 120, 0)), 120.0f,
              1e-3f);
}

TEST(QuaternionTest, InterpolationTakesTheShortArcAndClampsT) {
  const Quaternion a = Quaternion::Euler(0, 10, 0);
  const Quaternion b = Quaternion::Euler(0, 100, 0);
  // Halfway between 10 and 100 degrees is 10 + 45 = 55.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
  // The same rotation as b with the opposite sign. Without a sign correction the interpolation
  // would go the long way round and miss 55.
  const Quaternion flipped(-b.x, -b.y, -b.z, -b.w);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, flipped, 0.5f), Quaternion::Euler(0, 55, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, flipped, 0.5f), Quaternion::Euler(0, 55, 0)));
  const Quaternion l = Quaternion::Lerp(a, b, 0.3f);
  // Blending components shortens the quaternion, so Lerp must normalise its result to remain a
  // rotation.
  EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-6f);
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershooting) {
  const Quaternion from = Quaternion::identity();
  const Quaternion to = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
  // A step of 200 exceeds the 90 degrees left, so the target is returned exactly.
  EXPECT_EQ(Quaternion::RotateTowards(from, to, 200), to);
}

TEST(QuaternionTest, NormalizeLeavesAZeroQuaternionAsIdentity) {
  EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::identity());
  // Dividing by the length 4 gives (0, 0, 0, 1), which is identity by ordinary normalisation,
  // unlike the zero case above.
  EXPECT_EQ(Quaternion(0, 0, 0, 4).normalized(), Quaternion::identity());
  // The length is 5, from 3 and 4, so the components become 3 / 5 = 0.6 and 4 / 5 = 0.8.
  Quaternion q(0, 3, 0, 4);
  q.Normalize();
  EXPECT_FLOAT_EQ(q.y, 0.6f);
  EXPECT_FLOAT_EQ(q.w, 0.8f);
  EXPECT_EQ(Quaternion(), Quaternion::identity());
}

}  // namespace
}  // namespace engine
