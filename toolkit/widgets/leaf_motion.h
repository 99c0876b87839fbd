// LeafMotion: the sweep shared by the screen-space and the world-space loading leaves: in by
// xDestroy, a hover with a wobble, and on EndAnimation out again, destroying the object.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

class LeafMotion : public engine::Behaviour {
 public:
  float speed = 20;
  // Horizontal travel of the sweep in.
  float xDestroy;
  // Sweep to the right instead of the left.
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

 protected:
  explicit LeafMotion(float defaultXDestroy) : xDestroy(defaultXDestroy) {}

  // Called once, just before the sweep in is set up.
  virtual void PrepareSweepIn() {}
  // Where the sweep out that starts at `start` ends.
  virtual engine::Vector3 ExitEnd(const engine::Vector3& start) const = 0;

 private:
  void BeginSweepIn();
  bool begun_ = false;
};
