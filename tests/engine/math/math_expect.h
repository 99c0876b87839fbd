// Tolerance checks for the maths tests: component-wise vector comparison and rotation
// equality that treats q and -q as the same rotation.
#pragma once

#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine::testing_math {

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                       float tol = 1e-5f) {
  if ((actual - expected).magnitude() <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

inline ::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected,
                                       float tol = 1e-5f) {
  if ((actual - expected).magnitude() <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

// Same rotation within tolDeg degrees.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tolDeg = 1e-3f) {
  const float angle = Quaternion::Angle(actual, expected);
  if (angle <= tolDeg) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " differs from " << expected << " by " << angle << " degrees";
}

}  // namespace engine::testing_math
