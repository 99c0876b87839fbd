// LeafMovement: one leaf of the world-space loading cover. Sweeps in by xDestroy, hovers,
// and on EndAnimation sweeps out to x = ±1400 and destroys its object.
#pragma once

#include "engine/math/vector3.h"
#include "toolkit/widgets/leaf_motion.h"

class LeafMovement : public LeafMotion {
 public:
  // xDestroy is set in the scene and not replaced at start.
  LeafMovement() : LeafMotion(2100) {}

 protected:
  engine::Vector3 ExitEnd(const engine::Vector3& start) const override;
};
