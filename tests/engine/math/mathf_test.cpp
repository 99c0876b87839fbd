/*
 * Compares the scalar maths helpers with hand-computed values, concentrating on the inputs where
 * implementations tend to differ: halves, NaN, infinities, empty ranges, negative wraps and zero
 * time steps. Most helpers are pure functions, so their checks are independent of each other.
 * SmoothDamp is the exception: it carries its velocity between calls through a reference argument,
 * and its tests step it in a loop.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace engine {
namespace {

// A tie goes to the even neighbour, so 1.5 and 2.5 both give 2. The values just beside 2.5 prove
// that the rule applies to exact ties alone.
TEST(MathfTest, RoundHalvesToEven) {
  const struct {
    float in;
    int out;
  } cases[] = {{0.5f, 0},   {1.5f, 2},    {2.5f, 2},    {3.5f, 4},   {-0.5f, 0}, {-1.5f, -2},
               {-2.5f, -2}, {2.4999f, 2}, {2.5001f, 3}, {-2.6f, -3}, {7.0f, 7},  {0.0f, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
  }
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(MathfTest, ToIntConversionsSaturateInsteadOfOverflowing) {
  // Converting an out-of-range float to int is undefined in C++, so the helpers have to limit the
  // value before the cast.
  EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
  EXPECT_EQ(Mathf::CeilToInt(NAN), 0);
  EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), INT_MAX);
}

TEST(MathfTest, ClampAndInterpolation) {
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-1.5f, 0.0f, 1.0f), 0.0f);
  // Lerp limits t to 1 and stops at 4, while the unclamped form continues to 2 + 2 * 1.5 = 5.
  EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
  EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(2, 4, 10), 1.0f);
  // An empty range would divide 0 by 0; the defined answer is 0.
  EXPECT_EQ(Mathf::InverseLerp(2, 2, 2), 0.0f);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
  EXPECT_EQ(Mathf::MoveTowards(1, 5, 3), 4.0f);
  EXPECT_EQ(Mathf::MoveTowards(1, 5, 10), 5.0f);
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
}

TEST(MathfTest, WrappingAndAngles) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2.0f);
  EXPECT_EQ(Mathf::Repeat(-1e-8f, 360), 0.0f);  // would round to 360 itself
  EXPECT_EQ(Mathf::Repeat(5, 0), 0.0f);
  // The value runs up to 3 and back down with a period of 6: 4 reflects to 2, and 7 has started
  // the next cycle at 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(7, 3), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180.0f);
  // The short way from 350 to 10 is +20, so halfway is 350 + 10 = 360. The result is not wrapped
  // back to 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
}

TEST(MathfTest, ApproximatelyIsRelative) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
  // A gap of 0.5 passes at a magnitude of 1e6, whereas 0.0001 fails at 1.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
  float velocity = 0;
  float x = 0;
  for (int i = 0; i < 200; ++i) {
    // velocity is both input and output, so the same variable has to be passed on every step.
    x = Mathf::SmoothDamp(x, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60);
    ASSERT_LE(x, 10.0f);
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);

  // Speed cap: one second at 2 units per second covers at most 2 units.
  velocity = 0;
  x = 0;
  for (int i = 0; i < 60; ++i) x = Mathf::SmoothDamp(x, 100, velocity, 0.1f, 2, 1.0f / 60);
  EXPECT_LE(x, 2.0f + 1e-3f);
}

TEST(MathfTest, SmoothDampWithZeroDeltaTimeKeepsAFiniteVelocity) {
  float velocity = 0;
  // With no time elapsed, deriving a velocity from distance over time would divide by zero. The
  // position must stay put, and the second call must also keep the velocity it was given.
  EXPECT_EQ(Mathf::SmoothDamp(5, 5, velocity, 0.3f, Mathf::Infinity, 0), 5.0f);
  EXPECT_TRUE(std::isfinite(velocity));
  velocity = 1;
  EXPECT_EQ(Mathf::SmoothDamp(0, 5, velocity, 0.3f, Mathf::Infinity, 0), 0.0f);
  EXPECT_EQ(velocity, 1.0f);
}

}  // namespace
}  // namespace engine
