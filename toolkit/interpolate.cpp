/*
 * Evaluates easing curves as pure functions that keep no state, so calls can come in any order.
 * The usual pattern divides t by d, shapes the resulting fraction, scales it by c and adds b; d is
 * a divisor and must not be zero. The InOut curves work on v = t / (d / 2), which runs from 0 to
 * 2, and switch formula at v = 1, where both formulas must agree. The OutIn curves, apart from the
 * elastic one, combine their two siblings through OutIn, and the bounce family rests on
 * BounceCurve.
 */
#include "toolkit/interpolate.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBounce = 7.5625;

// The bounce shape over x in 0..1: four parabolic arcs, each lower than the last.
double BounceCurve(double x) {
  // 7.5625 is 2.75 squared, so this arc climbs from 0 to exactly 1 at x = 1 / 2.75.
  if (x < 1 / 2.75) return kBounce * x * x;
  if (x < 2 / 2.75) {
    // Centres x on the arc's low point. Both edges lie 0.5 / 2.75 away, which gives 0.25 + 0.75 =
    // 1, so the curve meets its neighbours without a jump.
    x -= 1.5 / 2.75;
    return kBounce * x * x + 0.75;
  }
  if (x < 2.5 / 2.75) {
    x -= 2.25 / 2.75;
    return kBounce * x * x + 0.9375;
  }
  // The last arc also takes x = 1, where 0.015625 + 0.984375 gives exactly 1.
  x -= 2.625 / 2.75;
  return kBounce * x * x + 0.984375;
}

using Curve = double (*)(double, double, double, double);

// Out over the first half of d and In over the second, each covering half of c.
double OutIn(Curve out, Curve in, double t, double b, double c, double d) {
  // Both curves must take c as a change. With b = 0, c = 10, d = 4 and t = 3, the second half
  // calls in(2, 5, 5, 4), which is 6.25 for QuadEaseIn.
  if (t < d / 2) return out(t * 2, b, c / 2, d);
  return in(t * 2 - d, b + c / 2, c / 2, d);
}

}  // namespace

double Interpolate::Linear(double t, double b, double c, double d) {
  // With b = 10, c = 20, d = 4 and t = 1 this gives 12.5.
  return b + (c - b) * (t / d);
}

double Interpolate::QuadEaseIn(double t, double b, double c, double d) {
  const double u = t / d;
  return c * u * u + b;
}

double Interpolate::QuadEaseOut(double t, double b, double c, double d) {
  const double u = t / d;
  return -c * u * (u - 2) + b;
}

double Interpolate::QuadEaseInOut(double t, double b, double c, double d) {
  const double v = t / (d / 2);
  if (v < 1) return c / 2 * v * v + b;
  // At v = 1 the bracket is -1 and gives c / 2, matching the first half; at v = 2 it is -2 and
  // gives c.
  return -c / 2 * ((v - 1) * (v - 3) - 1) + b;
}

double Interpolate::QuadEaseOutIn(double t, double b, double c, double d) {
  return OutIn(QuadEaseOut, QuadEaseIn, t, b, c, d);
}

double Interpolate::CubicEaseIn(double t, double b, double c, double d) {
  const double u = t / d;
  return c * u * u * u + b;
}

double Interpolate::CubicEaseOut(double t, double b, double c, double d) {
  // Shifts the fraction to -1..0, so the cube rises from -1 to 0 and adding 1 brings it to 0..1.
  // Halfway, u = -0.5 gives 0.875 of c.
  const double u = t / d - 1;
  return c * (u * u * u + 1) + b;
}

double Interpolate::CubicEaseInOut(double t, double b, double c, double d) {
  double v = t / (d / 2);
  if (v < 1) return c / 2 * v * v * v + b;
  // Restarts the second half at -1..0: the sum is 1 at the midpoint, hence c / 2, and 2 at the
  // end, hence c.
  v -= 2;
  return c / 2 * (v * v * v + 2) + b;
}

double Interpolate::CubicEaseOutIn(double t, double b, double c, double d) {
  return OutIn(CubicEaseOut, CubicEaseIn, t, b, c, d);
}

double Interpolate::QuartEaseIn(double t, double b, double c, double d) {
  const double u = t / d;
  return c * u * u * u * u + b;
}

double Interpolate::QuartEaseOut(double t, double b, double c, double d) {
  const double u = t / d - 1;
  // An even power drops the sign of u, so unlike the cubic this subtracts 1 and negates: u = -0.5
  // gives 0.9375 of c.
  return -c * (u * u * u * u - 1) + b;
}

double Interpolate::QuartEaseInOut(double t, double b, double c, double d) {
  double v = t / (d / 2);
  if (v < 1) return c / 2 * v * v * v * v + b;
  v -= 2;
  return -c / 2 * (v * v * v * v - 2) + b;
}

double Interpolate::QuartEaseOutIn(double t, double b, double c, double d) {
  return OutIn(QuartEaseOut, QuartEaseIn, t, b, c, d);
}

double Interpolate::QuintEaseIn(double t, double b, double c, double d) {
  const double u = t / d;
  return c * u * u * u * u * u + b;
}

double Interpolate::QuintEaseOut(double t, double b, double c, double d) {
  const double u = t / d - 1;
  return c * (u * u * u * u * u + 1) + b;
}

double Interpolate::QuintEaseInOut(double t, double b, double c, double d) {
  double v = t / (d / 2);
  if (v < 1) return c / 2 * v * v * v * v * v + b;
  v -= 2;
  return c / 2 * (v * v * v * v * v + 2) + b;
}

double Interpolate::QuintEaseOutIn(double t, double b, double c, double d) {
  return OutIn(QuintEaseOut, QuintEaseIn, t, b, c, d);
}

double Interpolate::SineEaseIn(double t, double b, double c, double d) {
  // The cosine falls from 1 to 0, so the added c cancels the first term at t = 0 and is all that
  // remains at t = d.
  return -c * std::cos(t / d * (kPi / 2)) + c + b;
}

double Interpolate::SineEaseOut(double t, double b, double c, double d) {
  return c * std::sin(t / d * (kPi / 2)) + b;
}

double Interpolate::SineEaseInOut(double t, double b, double c, double d) {
  const double v = t / (d / 2);
  if (v < 1) return c / 2 * std::sin(v * (kPi / 2)) + b;
  return -c / 2 * (std::cos((v - 1) * (kPi / 2)) - 2) + b;
}

double Interpolate::SineEaseOutIn(double t, double b, double c, double d) {
  return OutIn(SineEaseOut, SineEaseIn, t, b, c, d);
}

double Interpolate::ExpoEaseIn(double t, double b, double c, double d) {
  // The power is still 1/1024 at t = 0, so without this the curve would start c / 1024 away from
  // b.
  if (t == 0) return b;
  return c * std::pow(2.0, 10 * (t / d - 1)) + b;
}

double Interpolate::ExpoEaseOut(double t, double b, double c, double d) {
  // The formula alone would stop c / 1024 short of the end. The test is exact, so a t just below d
  // still takes the formula.
  if (t == d) return b + c;
  return c * (1 - std::pow(2.0, -10 * (t / d))) + b;
}

double Interpolate::ExpoEaseInOut(double t, double b, double c, double d) {
  if (t == 0) return b;
  if (t == d) return b + c;
  const double v = t / (d / 2);
  const double w = v - 1;
  if (v < 1) return c / 2 * std::pow(2.0, 10 * w) + b;
  return c / 2 * (2 - std::pow(2.0, -10 * w)) + b;
}

double Interpolate::ExpoEaseOutIn(double t, double b, double c, double d) {
  // At t = d / 2 ExpoEaseIn receives 0, and its special case returns exactly b + c / 2.
  return OutIn(ExpoEaseOut, ExpoEaseIn, t, b, c, d);
}

double Interpolate::CircEaseIn(double t, double b, double c, double d) {
  const double u = t / d;
  // Follows a quarter circle: u = 0.6 gives a root of 0.8 and so 0.2 of c.
  return -c * (std::sqrt(1 - u * u) - 1) + b;
}

double Interpolate::CircEaseOut(double t, double b, double c, double d) {
  const double u = t / d - 1;
  return c * std::sqrt(1 - u * u) + b;
}

double Interpolate::CircEaseInOut(double t, double b, double c, double d) {
  double v = t / (d / 2);
  if (v < 1) return -c / 2 * (std::sqrt(1 - v * v) - 1) + b;
  v -= 2;
  return c / 2 * (std::sqrt(1 - v * v) + 1) + b;
}

double Interpolate::CircEaseOutIn(double t, double b, double c, double d) {
  return OutIn(CircEaseOut, CircEaseIn, t, b, c, d);
}

// The elastic polynomials' coefficients sum to 1, so the curve ends at c (within the last
// digits of double precision) and starts at b exactly.
double Interpolate::ElasticEaseIn(double t, double b, double c, double d) {
  const double u = t / d;
  const double u2 = u * u;
  const double u3 = u2 * u;
  return (c - b) * (30.495 * u3 * u2 - 69.39 * u2 * u2 + 49.395 * u3 - 10 * u2 + 0.5 * u) + b;
}

double Interpolate::ElasticEaseOut(double t, double b, double c, double d) {
  const double u = t / d;
  const double u2 = u * u;
  const double u3 = u2 * u;
  return (c - b) * (44.9925 * u3 * u2 - 121.28 * u2 * u2 + 114.78 * u3 - 43.39 * u2 + 5.8975 * u) +
         b;
}

// No special case at t = 0: the curve starts a small fraction of c away from b.
double Interpolate::ElasticEaseInOut(double t, double b, double c, double d) {
  const double v = t / (d / 2);
  // The decaying sine has not quite reached zero at v = 2, so the exact end is returned here.
  if (v == 2) return b + c;
  const double p = d * (0.3 * 1.5);
  // A quarter-period shift makes theta -pi/2 at the midpoint, where both branches then give b + c
  // / 2. As p scales with d, the number of swings does not depend on the duration.
  const double s = p / 4;
  const double w = v - 1;
  const double theta = (w * d - s) * (2 * kPi) / p;
  if (v < 1) return b - c / 2 * std::pow(2.0, 10 * w) * std::sin(theta);
  return b + c + c / 2 * std::pow(2.0, -10 * w) * std::sin(theta);
}

// ElasticEaseOut and ElasticEaseIn take an end value, so each half is handed its end
// (b + c/2, then b + c) rather than a change. Like the other OutIn curves this passes
// b + c/2 at the midpoint and ends at b + c.
double Interpolate::ElasticEaseOutIn(double t, double b, double c, double d) {
  if (t < d / 2) return ElasticEaseOut(t * 2, b, b + c / 2, d);
  return ElasticEaseIn(t * 2 - d, b + c / 2, b + c, d);
}

double Interpolate::BounceEaseIn(double t, double b, double c, double d) {
  // Plays BounceEaseOut backwards from a zero start and subtracts it from c; b is added once, at
  // the end.
  return c - BounceEaseOut(d - t, 0, c, d) + b;
}

double Interpolate::BounceEaseOut(double t, double b, double c, double d) {
  return c * BounceCurve(t / d) + b;
}

double Interpolate::BounceEaseInOut(double t, double b, double c, double d) {
  // At t = d / 4 BounceEaseOut is asked for its halfway value, 0.765625 of c, so the result is b
  // plus 0.1171875 of c.
  if (t < d / 2) return (c - BounceEaseOut(d - t * 2, 0, c, d)) * 0.5 + b;
  return BounceEaseOut(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
}

double Interpolate::BounceEaseOutIn(double t, double b, double c, double d) {
  return OutIn(BounceEaseOut, BounceEaseIn, t, b, c, d);
}

double Interpolate::BackEaseIn(double t, double b, double c, double d) {
  const double u = t / d;
  // The two factors differ by 1, so u = 1 gives exactly c. The bracket is negative until u is
  // about 0.63: u = 0.5 gives about -0.088 of c.
  return c * u * u * (2.70158 * u - 1.70158) + b;
}

double Interpolate::BackEaseOut(double t, double b, double c, double d) {
  const double u = t / d - 1;
  return c * (u * u * (2.70158 * u + 1.70158) + 1) + b;
}

double Interpolate::BackEaseInOut(double t, double b, double c, double d) {
  double v = t / (d / 2);
  if (v < 1) return c / 2 * (v * v * (3.5949095 * v - 2.5949095)) + b;
  v -= 2;
  return c / 2 * (v * v * (3.5949095 * v + 2.5949095) + 2) + b;
}

double Interpolate::BackEaseOutIn(double t, double b, double c, double d) {
  // Both overshoots fall around the middle: about 0.544 of c at t = d / 4, then about 0.456 at 3d
  // / 4.
  return OutIn(BackEaseOut, BackEaseIn, t, b, c, d);
}
