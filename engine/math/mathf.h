// Scalar maths helpers with the behaviour the content's scripts expect (angles in degrees,
// rounding halves to even, clamped interpolation).
#pragma once

#include <limits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest positive float (a denormal), not a tolerance: `x < Epsilon` means x <= 0.
  // Use Approximately for comparisons with a tolerance.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static float Clamp(float value, float min, float max);
  static int Clamp(int value, int min, int max);
  static float Clamp01(float value);

  // t is clamped to [0, 1].
  static float Lerp(float a, float b, float t);
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
  static float InverseLerp(float a, float b, float value);
  // True when a and b differ by less than a millionth of the larger magnitude (or by a few
  // denormals near zero).
  static bool Approximately(float a, float b);

  // Wraps t into [0, length); 0 when length <= 0.
  static float Repeat(float t, float length);
  // Bounces t between 0 and length.
  static float PingPong(float t, float length);
  // Moves at most maxDelta towards target, never past it.
  static float MoveTowards(float current, float target, float maxDelta);

  // 1 for zero and positive values, -1 for negative ones.
  static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
  static float Abs(float f);
  static int Abs(int value);
  static float Min(float a, float b) { return a < b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Max(int a, int b) { return a > b ? a : b; }

  // Radians.
  static float Sqrt(float f);
  static float Sin(float radians);
  static float Cos(float radians);
  static float Atan2(float y, float x);

  static float Floor(float f);
  static float Ceil(float f);
  // Halves go to the even neighbour: Round(2.5) == 2, Round(3.5) == 4, Round(-2.5) == -2.
  static float Round(float f);
  // The ...ToInt functions saturate at the int range; NaN gives 0.
  static int RoundToInt(float f);
  static int FloorToInt(float f);
  static int CeilToInt(float f);

  // Shortest signed difference from current to target in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target);
  // Lerp that takes the short way round 360 degrees; t is clamped to [0, 1].
  static float LerpAngle(float a, float b, float t);
  // Hermite ease-in-out between from and to; t is clamped to [0, 1].
  static float SmoothStep(float from, float to, float t);
  // Critically damped spring towards target that reaches it in about smoothTime seconds.
  // currentVelocity is state the caller keeps between calls (start it at 0). Pass
  // Mathf::Infinity as maxSpeed for no limit; deltaTime is the frame's step (the maths
  // library does not read the clock).
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime);
};

}  // namespace engine
