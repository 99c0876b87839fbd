// UIButtonTiltEffect: on click, turns its object by tiltTargetAngles and back to the world
// rotation it had before, on scaled time.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "toolkit/widgets/ui_button_handler_base.h"

class UIButtonTiltEffect : public UIButtonHandlerBase {
 public:
  enum class TiltPhase { None = 0, First = 1, Second = 2 };

  UIButtonTiltEffect() = default;

  // Euler angles in degrees, relative to the rotation the button has when the tilt begins.
  engine::Vector3 tiltTargetAngles = engine::Vector3::zero();
  bool isTilting = false;
  float tiltSpeed = 1;
  TiltPhase tiltPhase = TiltPhase::None;
  engine::Quaternion tiltTarget = engine::Quaternion::identity();
  float tiltTimeAccumulator = 0;
  // The world rotation when the tilt began; the second half returns to it.
  engine::Quaternion originalRotation = engine::Quaternion::identity();

  void OnUpdateCore() override;
  void OnButtonClick() override { isTilting = true; }
};
