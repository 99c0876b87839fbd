/*
 * Remembers the starting position, then hops from it in an endless routine.
 */
#include "demo_content/scene_support/scaled_time_mover.h"

#include "engine/core/transform.h"

void ScaledTimeMover::Start() {
  origin_ = transform().localPosition();
  StartRoutine(Hop());
}

engine::Routine ScaledTimeMover::Hop() {
  const int lap = hopsPerLap > 0 ? hopsPerLap : 1;
  while (true) {
    co_await engine::Seconds(interval);
    ++hopCount;
    // Computed from the origin, so no error builds up: with the defaults, hop 5 stands at 200 and
    // hop 6 at 0.
    transform().SetLocalPosition(origin_ + engine::Vector3(step * (hopCount % lap), 0, 0));
  }
}
