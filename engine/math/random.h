// The process-wide random source: seeded from the OS at start-up, repeatable after InitState
// (tests seed it).
#pragma once

#include <cstdint>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// Thread-safe, though callers on several threads interleave one shared sequence.
class Random {
 public:
  Random() = delete;

  // The same seed gives the same sequence of results on every platform.
  static void InitState(uint32_t seed);
  // An int in [min, max): max itself never comes up. min when max <= min.
  static int Range(int min, int max);
  // A float in [min, max], both ends included (either order).
  static float Range(float min, float max);
  // A float in [0, 1], both ends included.
  static float value();
  // A uniformly distributed point inside (or on) the circle of radius 1.
  static Vector2 insideUnitCircle();
  // A uniformly distributed unit-length direction.
  static Vector3 onUnitSphere();
};

// A second sequence, seeded with the first, for draws that only decorate or name things (the
// loading leaves, falling props, particle seeds, temporary file names). How many of those a
// run makes depends on how long loads and downloads take, so they must not move the sequence
// that a game's choices come from: with a fixed seed, the same taps meet the same choices.
class EffectsRandom {
 public:
  EffectsRandom() = delete;
  static int Range(int min, int max);
  static float Range(float min, float max);
  static float value();
};

}  // namespace engine
