// LeafMovementUI: one leaf of the screen-space loading cover. Sweeps in across the screen
// (two screen widths, 1.6 on 19:9 and wider), hovers with a wobble, and on EndAnimation
// sweeps out the same way and destroys its object. Moves on scaled time.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect_transform.h"

class LeafMovementUI : public engine::Behaviour {
 public:
  float speed = 20;
  // Horizontal travel of one sweep in pixels; replaced at start from the screen width.
  float xDestroy = 700;
  // Sweep to the right instead of the left.
  bool invert = false;
  // Doubled at start for the sweep in, halved again for the sweep out.
  float introDuration = 1;
  engine::Ref<engine::ui::RectTransform> transf;
  engine::Vector3 startPosition;
  engine::Vector3 endPosition;
  float tStart = 0;
  float randomOffset = 0;
  bool exit = false;

  void Start() override;
  void Update() override;
  void EndAnimation();

  // The sweep length on the current screen.
  static float SweepLength();

 private:
  void BeginSweepIn();
  bool begun_ = false;
};
