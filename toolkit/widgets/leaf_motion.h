// The sweep of one loading leaf, shared by the screen-space and the world-space leaves:
// where a leaf stands at a moment of its sweep in, its hover or its sweep out.
#pragma once

#include "engine/math/vector3.h"

struct LeafMotion {
  // The eased progress of a sweep, in single precision: it reaches exactly 1 only at 1.0
  // or from about 1.7 times the duration on, and the leaf hovers (or goes) only then.
  static float Progress(float elapsed, float duration);
  // The position for this frame; `done` is set when an exiting leaf has arrived.
  static engine::Vector3 Position(bool exit, float e, float time, float randomOffset,
                                  const engine::Vector3& start, const engine::Vector3& end,
                                  bool* done);
};
