// ScaledTimeMover: hops its object `step` to the right after every wait of `interval`
// seconds of scaled time, and back to where it started after `hopsPerLap` hops. At time
// scale 0 its waits, and so the object, stand still.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"
#include "engine/time/routine.h"

class ScaledTimeMover : public engine::Behaviour {
 public:
  float interval = 0.25f;
  float step = 40;
  int hopsPerLap = 6;
  // Hops made since start.
  int hopCount = 0;

  void Start() override;

 private:
  engine::Routine Hop();
  engine::Vector3 origin_;
};
