#include "toolkit/interpolate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Curve = double (*)(double, double, double, double);

constexpr double kB = 3;
constexpr double kC = 7;
constexpr double kD = 2;
constexpr double kTolerance = 1e-12;

struct EndsCase {
  const char* name;
  Curve curve;
  bool endValueConvention;  // c is the end value (Linear, ElasticEaseIn, ElasticEaseOut)
  bool startsAtB;           // ElasticEaseInOut has no special case at t = 0
  bool checkMidpoint;       // InOut and OutIn curves pass b + c/2 at d/2
};

#define CURVE(name) #name, &Interpolate::name

const std::vector<EndsCase> kEndsCases = {
    {CURVE(Linear), true, true, true},
    {CURVE(QuadEaseIn), false, true, false},
    {CURVE(QuadEaseOut), false, true, false},
    {CURVE(QuadEaseInOut), false, true, true},
    {CURVE(QuadEaseOutIn), false, true, true},
    {CURVE(CubicEaseIn), false, true, false},
    {CURVE(CubicEaseOut), false, true, false},
    {CURVE(CubicEaseInOut), false, true, true},
    {CURVE(CubicEaseOutIn), false, true, true},
    {CURVE(QuartEaseIn), false, true, false},
    {CURVE(QuartEaseOut), false, true, false},
    {CURVE(QuartEaseInOut), false, true, true},
    {CURVE(QuartEaseOutIn), false, true, true},
    {CURVE(QuintEaseIn), false, true, false},
    {CURVE(QuintEaseOut), false, true, false},
    {CURVE(QuintEaseInOut), false, true, true},
    {CURVE(QuintEaseOutIn), false, true, true},
    {CURVE(SineEaseIn), false, true, false},
    {CURVE(SineEaseOut), false, true, false},
    {CURVE(SineEaseInOut), false, true, true},
    {CURVE(SineEaseOutIn), false, true, true},
    {CURVE(ExpoEaseIn), false, true, false},
    {CURVE(ExpoEaseOut), false, true, false},
    {CURVE(ExpoEaseInOut), false, true, true},
    {CURVE(ExpoEaseOutIn), false, true, true},
    {CURVE(CircEaseIn), false, true, false},
    {CURVE(CircEaseOut), false, true, false},
    {CURVE(CircEaseInOut), false, true, true},
    {CURVE(CircEaseOutIn), false, true, true},
    {CURVE(ElasticEaseIn), true, true, false},
    {CURVE(ElasticEaseOut), true, true, false},
    {CURVE(ElasticEaseInOut), false, false, true},
    {CURVE(ElasticEaseOutIn), false, true, true},
    {CURVE(BounceEaseIn), false, true, false},
    {CURVE(BounceEaseOut), false, true, false},
    {CURVE(BounceEaseInOut), false, true, true},
    {CURVE(BounceEaseOutIn), false, true, true},
    {CURVE(BackEaseIn), false, true, false},
    {CURVE(BackEaseOut), false, true, false},
    {CURVE(BackEaseInOut), false, true, true},
    {CURVE(BackEaseOutIn), false, true, true},
};

TEST(InterpolateTest, EveryCurveStartsAtBPassesTheMiddleAndEndsAtTheTarget) {
  for (const EndsCase& c : kEndsCases) {
    SCOPED_TRACE(c.name);
    const double end = c.endValueConvention ? kC : kB + kC;
    if (c.startsAtB) {
      EXPECT_NEAR(c.curve(0, kB, kC, kD), kB, kTolerance);
    }
    EXPECT_NEAR(c.curve(kD, kB, kC, kD), end, kTolerance);
    if (c.checkMidpoint) {
      EXPECT_NEAR(c.curve(kD / 2, kB, kC, kD), (kB + end) / 2, kTolerance);
    }
  }
}

TEST(InterpolateTest, SpecialCasedEndsAreExact) {
  EXPECT_EQ(Interpolate::ExpoEaseIn(0, kB, kC, kD), kB);
  EXPECT_EQ(Interpolate::ExpoEaseOut(kD, kB, kC, kD), kB + kC);
  EXPECT_EQ(Interpolate::ExpoEaseInOut(0, kB, kC, kD), kB);
  EXPECT_EQ(Interpolate::ExpoEaseInOut(kD, kB, kC, kD), kB + kC);
  EXPECT_EQ(Interpolate::ElasticEaseInOut(kD, kB, kC, kD), kB + kC);
  EXPECT_EQ(Interpolate::ElasticEaseIn(0, 3, 7, 2), 3);
  EXPECT_NEAR(Interpolate::ElasticEaseIn(2, 3, 7, 2), 7, 1e-12);
  EXPECT_DOUBLE_EQ(Interpolate::BounceEaseOut(kD, kB, kC, kD), kB + kC);
  EXPECT_DOUBLE_EQ(Interpolate::BounceEaseIn(0, kB, kC, kD), kB);
}

TEST(InterpolateTest, LinearTakesAnEndValueWhereQuadTakesAChange) {
  EXPECT_DOUBLE_EQ(Interpolate::Linear(5, 10, 20, 10), 15);
  EXPECT_DOUBLE_EQ(Interpolate::QuadEaseIn(5, 10, 20, 10), 15);
  EXPECT_DOUBLE_EQ(Interpolate::QuadEaseIn(10, 10, 20, 10), 30);
}

// Interior values worked out by hand from each curve's shape, over b = 0, c = 1, d = 2.
TEST(InterpolateTest, InteriorValues) {
  struct Case {
    const char* name;
    Curve curve;
    double t;
    double expected;
  };
  const Case cases[] = {
      {CURVE(CubicEaseIn), 0.5, 1.0 / 64},
      {CURVE(QuartEaseOut), 1, 0.9375},
      {CURVE(QuintEaseInOut), 0.5, 0.015625},
      {CURVE(SineEaseIn), 1, 1 - std::sqrt(0.5)},
      {CURVE(SineEaseInOut), 0.5, 0.5 * std::sqrt(0.5)},
      {CURVE(SineEaseInOut), 1.5, 1 - 0.5 * std::sqrt(0.5)},
      {CURVE(ExpoEaseIn), 1, 1.0 / 32},
      {CURVE(ExpoEaseInOut), 0.5, 1.0 / 64},
      {CURVE(CircEaseIn), 1, 1 - std::sqrt(0.75)},
      {CURVE(ElasticEaseIn), 1, 0.54046875},
      {CURVE(ElasticEaseOut), 1, 0.274765625},
      {CURVE(ElasticEaseOutIn), 0.5, 0.1373828125},
      {CURVE(BounceEaseOut), 0.5, 0.47265625},
      {CURVE(BounceEaseOut), 1, 0.765625},
      {CURVE(BounceEaseOutIn), 1.5, 0.6171875},
      {CURVE(BackEaseIn), 1, 0.25 * (2.70158 * 0.5 - 1.70158)},
      {CURVE(QuadEaseOutIn), 0.5, 0.375},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " t=" + std::to_string(c.t));
    EXPECT_NEAR(c.curve(c.t, 0, 1, 2), c.expected, 1e-12);
  }
}

TEST(InterpolateTest, NothingIsClamped) {
  EXPECT_TRUE(std::isnan(Interpolate::CircEaseOut(4.5, 0, 1, 2)));
  EXPECT_TRUE(std::isnan(Interpolate::CircEaseIn(2.5, 0, 1, 2)));
  EXPECT_DOUBLE_EQ(Interpolate::QuadEaseIn(4, 0, 1, 2), 4);
  EXPECT_DOUBLE_EQ(Interpolate::Linear(-2, 0, 1, 2), -1);
}

}  // namespace
