// Easing curves for the app's small animations. Every member maps (t, b, c, d) to a value:
// t the elapsed time, b the start value, c the change (b + c is reached at t = d), d the
// duration. Nothing is clamped, so t outside 0..d extrapolates (the Circ curves give NaN).
#pragma once

class Interpolate {
 public:
  Interpolate() = default;

  // Unlike the others, c is the end value here.
  static double Linear(double t, double b, double c, double d);

  static double QuadEaseIn(double t, double b, double c, double d);
  static double QuadEaseOut(double t, double b, double c, double d);
  static double QuadEaseInOut(double t, double b, double c, double d);
  static double QuadEaseOutIn(double t, double b, double c, double d);

  static double CubicEaseIn(double t, double b, double c, double d);
  static double CubicEaseOut(double t, double b, double c, double d);
  static double CubicEaseInOut(double t, double b, double c, double d);
  static double CubicEaseOutIn(double t, double b, double c, double d);

  static double QuartEaseIn(double t, double b, double c, double d);
  static double QuartEaseOut(double t, double b, double c, double d);
  static double QuartEaseInOut(double t, double b, double c, double d);
  static double QuartEaseOutIn(double t, double b, double c, double d);

  static double QuintEaseIn(double t, double b, double c, double d);
  static double QuintEaseOut(double t, double b, double c, double d);
  static double QuintEaseInOut(double t, double b, double c, double d);
  static double QuintEaseOutIn(double t, double b, double c, double d);

  // SineEaseInOut rises fastest at the start of its first half and at the end of its second.
  static double SineEaseIn(double t, double b, double c, double d);
  static double SineEaseOut(double t, double b, double c, double d);
  static double SineEaseInOut(double t, double b, double c, double d);
  static double SineEaseOutIn(double t, double b, double c, double d);

  // Exact at the ends that have a special case (In at 0, Out at d, InOut at both).
  static double ExpoEaseIn(double t, double b, double c, double d);
  static double ExpoEaseOut(double t, double b, double c, double d);
  static double ExpoEaseInOut(double t, double b, double c, double d);
  static double ExpoEaseOutIn(double t, double b, double c, double d);

  static double CircEaseIn(double t, double b, double c, double d);
  static double CircEaseOut(double t, double b, double c, double d);
  static double CircEaseInOut(double t, double b, double c, double d);
  static double CircEaseOutIn(double t, double b, double c, double d);

  // ElasticEaseIn and ElasticEaseOut take c as the END value, not the change: they run from
  // b at t = 0 to c at t = d. ElasticEaseInOut and ElasticEaseOutIn take the change.
  static double ElasticEaseIn(double t, double b, double c, double d);
  static double ElasticEaseOut(double t, double b, double c, double d);
  static double ElasticEaseInOut(double t, double b, double c, double d);
  static double ElasticEaseOutIn(double t, double b, double c, double d);

  static double BounceEaseIn(double t, double b, double c, double d);
  static double BounceEaseOut(double t, double b, double c, double d);
  static double BounceEaseInOut(double t, double b, double c, double d);
  static double BounceEaseOutIn(double t, double b, double c, double d);

  // Overshoots below b (In) or above b + c (Out) before settling.
  static double BackEaseIn(double t, double b, double c, double d);
  static double BackEaseOut(double t, double b, double c, double d);
  static double BackEaseInOut(double t, double b, double c, double d);
  static double BackEaseOutIn(double t, double b, double c, double d);
};
