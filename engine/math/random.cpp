#include "engine/math/random.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// Every mapping from raw 32-bit draws to results is done here rather than with the standard
// distributions, whose output differs between standard libraries: a seed must give the same
// sequence on every platform.
struct Source {
  std::mutex mutex;
  std::mt19937 engine{std::random_device{}()};
};

Source& GetSource() {
  static Source source;
  return source;
}

Source& GetEffectsSource() {
  static Source source;
  return source;
}

uint32_t Draw(Source& s) {
  std::lock_guard<std::mutex> lock(s.mutex);
  return static_cast<uint32_t>(s.engine());
}

void Seed(Source& s, uint32_t seed) {
  std::lock_guard<std::mutex> lock(s.mutex);
  s.engine.seed(seed);
}

int RangeFrom(Source& source, int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejects the top sliver of draws so that every value is equally likely.
  const uint64_t limit = (uint64_t{1} << 32) / span * span;
  uint64_t u;
  do {
    u = Draw(source);
  } while (u >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(u % span));
}

float ValueFrom(Source& source) {
  // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes both 0 and 1 reachable.
  return static_cast<float>(Draw(source) >> 8) / 16777215.0f;
}

float RangeFrom(Source& source, float min, float max) {
  const float t = ValueFrom(source);
  // Weighted form: exact at both ends and no overflow for wide ranges.
  const float r = min * (1.0f - t) + max * t;
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  return Mathf::Clamp(r, lo, hi);
}

}  // namespace

void Random::InitState(uint32_t seed) {
  Seed(GetSource(), seed);
  // A different but fixed start, so the two sequences never walk in step.
  Seed(GetEffectsSource(), seed ^ 0x9e3779b9u);
}

int Random::Range(int min, int max) { return RangeFrom(GetSource(), min, max); }
float Random::value() { return ValueFrom(GetSource()); }
float Random::Range(float min, float max) { return RangeFrom(GetSource(), min, max); }

int EffectsRandom::Range(int min, int max) { return RangeFrom(GetEffectsSource(), min, max); }
float EffectsRandom::value() { return ValueFrom(GetEffectsSource()); }
float EffectsRandom::Range(float min, float max) {
  return RangeFrom(GetEffectsSource(), min, max);
}

Vector2 Random::insideUnitCircle() {
  // sqrt of the radius draw spreads points evenly over the area, not bunched at the centre.
  const float radius = std::sqrt(value());
  const float angle = value() * 2.0f * Mathf::PI;
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Random::onUnitSphere() {
  // Uniform height on [-1, 1] is uniform over the sphere's surface (Archimedes).
  const float z = value() * 2.0f - 1.0f;
  const float angle = value() * 2.0f * Mathf::PI;
  const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {ring * std::cos(angle), ring * std::sin(angle), z};
}

}  // namespace engine
