// LeafMovementUI: one leaf of the screen-space loading cover. Sweeps in across the screen
// (two screen widths, 1.6 on 19:9 and wider), hovers with a wobble, and on EndAnimation
// sweeps out the same way and destroys its object. Moves on scaled time.
#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/widgets/leaf_motion.h"

class LeafMovementUI : public LeafMotion {
 public:
  // xDestroy (in pixels) is replaced at start from the screen width.
  LeafMovementUI() : LeafMotion(700) {}

  engine::Ref<engine::ui::RectTransform> transf;

  // The sweep length on the current screen.
  static float SweepLength();

 protected:
  void PrepareSweepIn() override;
  engine::Vector3 ExitEnd(const engine::Vector3& start) const override;
};
