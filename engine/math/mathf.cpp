/*
 * Scalar helpers for clamping, wrapping, rounding, angles and easing. The larger ones build on the
 * smaller: angle functions rest on Repeat, interpolation on Clamp01, and the integer roundings on
 * a saturating cast. Nothing is kept between calls; SmoothDamp's velocity lives with the caller.
 */
#include "engine/math/mathf.h"

#include <climits>
#include <cmath>

namespace engine {

namespace {

// Saturating float-to-int: a plain cast of NaN or an out-of-range value is undefined.
int ToIntSaturated(float f) {
  if (std::isnan(f)) return 0;
  // INT_MAX has no exact float, so the test is >= against 2^31; -2^31 is exact and fits an int,
  // hence the strict < below.
  if (f >= 2147483648.0f) return INT_MAX;
  if (f < -2147483648.0f) return INT_MIN;
  return static_cast<int>(f);
}

}  // namespace

// NaN fails both comparisons and is returned unchanged.
float Mathf::Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

int Mathf::Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Mathf::Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

float Mathf::Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}

float Mathf::InverseLerp(float a, float b, float value) {
  // An empty range would divide by zero, so it reports 0 whatever the value.
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

bool Mathf::Approximately(float a, float b) {
  // The tolerance scales with the larger magnitude, about 0.001 at 1000; the Epsilon term takes
  // over near zero, where a relative tolerance would shrink to nothing.
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Repeat(float t, float length) {
  // The negated test also turns away a NaN length. Using floor keeps negative input in range:
  // Repeat(-1, 5) is -1 + 5 = 4.
  if (!(length > 0.0f)) return 0.0f;
  const float r = Clamp(t - std::floor(t / length) * length, 0.0f, length);
  // Rounding can land a value just below zero on length itself.
  return r >= length ? 0.0f : r;
}

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // Folds the second half of a double-length cycle back down: PingPong(7, 5) is 5 - |7 - 5| = 3.
  return length - std::fabs(t - length);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself makes arrival exact and prevents overshoot. A negative maxDelta
  // never passes this test and moves away from the target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::Abs(float f) {
  return std::fabs(f);
}
int Mathf::Abs(int value) {
  return value < 0 ? -value : value;
}

float Mathf::Sqrt(float f) {
  return std::sqrt(f);
}
float Mathf::Sin(float radians) {
  return std::sin(radians);
}
float Mathf::Cos(float radians) {
  return std::cos(radians);
}
float Mathf::Atan2(float y, float x) {
  return std::atan2(y, x);
}
float Mathf::Floor(float f) {
  return std::floor(f);
}
float Mathf::Ceil(float f) {
  return std::ceil(f);
}

float Mathf::Round(float f) {
  // Independent of the FPU rounding mode, unlike nearbyint.
  if (!std::isfinite(f)) return f;
  const float lower = std::floor(f);
  const float frac = f - lower;  // exact for every float
  float r;
  if (frac > 0.5f) {
    r = lower + 1.0f;
  } else if (frac < 0.5f) {
    r = lower;
  } else {
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    r = std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
  }
  // Restores the sign of a zero result, so -0.3 rounds to -0.
  return std::copysign(r, f);
}

int Mathf::RoundToInt(float f) {
  return ToIntSaturated(Round(f));
}
int Mathf::FloorToInt(float f) {
  return ToIntSaturated(std::floor(f));
}
int Mathf::CeilToInt(float f) {
  return ToIntSaturated(std::ceil(f));
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // Picks the shorter way round, within -180 to 180: from 350 to 10 is 20, from 10 to 350 is 340
  // and so -20.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
  // The result isn't wrapped: halfway from 350 to 10 is 360, not 0.
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

// Moves like a critically damped spring. The caller must keep currentVelocity and pass it back on
// each step, as it carries the motion from one call to the next.
float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  // A paused frame moves nothing; the overshoot fix-up below would otherwise divide by zero.
  if (!(deltaTime > 0.0f)) return current;
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A rational approximation of exp(-x), which stays between 0 and 1 for the positive x used here.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limits speed by limiting the distance the spring sees: maxSpeed 10 with smoothTime 0.5 allows
  // at most 5. The target is then pulled in to match, so the real one is kept in originalTarget
  // for the arrival test.
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot: arriving stops the motion.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = 0.0f;
  }
  return output;
}

}  // namespace engine
