#include "toolkit/widgets/leaf_motion.h"

#include <algorithm>
#include <cmath>

#include "toolkit/interpolate.h"

float LeafMotion::Progress(float elapsed, float duration) {
  return static_cast<float>(Interpolate::ExpoEaseInOut(elapsed / duration, 0, 1, 1));
}

engine::Vector3 LeafMotion::Position(bool exit, float e, float time, float randomOffset,
                                     const engine::Vector3& start, const engine::Vector3& end,
                                     bool* done) {
  *done = false;
  const float f = std::clamp(e, 0.0f, 1.0f);
  const float wobble = std::sin(4 * (time + randomOffset));
  if (exit) {
    if (e >= 1) {
      *done = true;
      return end;
    }
    return start + (end - start) * f;
  }
  if (e >= 1) return engine::Vector3(end.x + 30 * wobble, end.y + 3 * wobble, end.z);
  return start + (end - start) * f + engine::Vector3(30 * wobble, 0, 0);
}
