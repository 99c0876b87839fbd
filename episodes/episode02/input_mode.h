// How the tilt scenes of episode 2 read the device, and the world gravity they found.
#pragma once

#include "engine/math/vector2.h"

enum class InputMode { Keyboard = 0, Gyroscope = 1, Accellerometer = 2 };

// Keeps the 2D gravity found when it is made and puts it back when it goes: a scene that
// turns the world's gravity leaves the next one the gravity it found.
class GravityKeeper {
 public:
  GravityKeeper();
  ~GravityKeeper();
  GravityKeeper(const GravityKeeper&) = delete;
  GravityKeeper& operator=(const GravityKeeper&) = delete;

 private:
  engine::Vector2 saved_;
};

// The device's motion as a tilt scene reads it, gyroscope first. Switches the gyroscope on
// when it is chosen, off otherwise.
InputMode ChooseInputMode();
