/*
 * Ends the sweep out at a fixed x, wherever it starts.
 */
#include "toolkit/widgets/leaf_movement.h"

engine::Vector3 LeafMovement::ExitEnd(const engine::Vector3& start) const {
  return engine::Vector3(invert ? 1400.0f : -1400.0f, start.y, start.z);
}
