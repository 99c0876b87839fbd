// LeafMovement: one leaf of the world-space loading cover. Sweeps in by xDestroy, hovers,
// and on EndAnimation sweeps out to x = ±1400 and destroys its object.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

class LeafMovement : public engine::Behaviour {
 public:
  float speed = 20;
  // Set in the scene; not replaced at start.
  float xDestroy = 2100;
  bool invert = false;
  // Doubled at start for the sweep in, halved again for the sweep out.
  float introDuration = 1;
  engine::Vector3 startPosition;
  engine::Vector3 endPosition;
  float tStart = 0;
  float randomOffset = 0;
  bool exit = false;

  void Start() override;
  void Update() override;
  void EndAnimation();

 private:
  void BeginSweepIn();
  bool begun_ = false;
};
