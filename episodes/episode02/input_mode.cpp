/*
 * Picks a tilt input, trying gyroscope, then accelerometer, then keyboard, and ties the world's 2D
 * gravity to an object's lifetime: read in the constructor, written back in the destructor.
 */
#include "episodes/episode02/input_mode.h"

#include "engine/input/input.h"
#include "engine/physics/physics_2d.h"

GravityKeeper::GravityKeeper() : saved_(engine::Physics2D::gravity()) {}

GravityKeeper::~GravityKeeper() { engine::Physics2D::SetGravity(saved_); }

InputMode ChooseInputMode() {
  engine::Gyroscope& gyro = engine::Input::gyro();
  if (gyro.supported) {
    gyro.enabled = true;
    return InputMode::Gyroscope;
  }
  gyro.enabled = false;
  return engine::Input::accelerometerSupported() ? InputMode::Accellerometer
                                                 : InputMode::Keyboard;
}
