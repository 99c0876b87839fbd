// ScrollMover: moves its object up by `speed` units a second of game time and back down by
// `wrap` whenever it has risen that far, so that a column of labels under a clipped pane
// scrolls round for ever.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

class ScrollMover : public engine::Behaviour {
 public:
  float speed = 40;
  float wrap = 1000;

  void Start() override;
  void Update() override;

 private:
  engine::Vector3 origin_;
};
