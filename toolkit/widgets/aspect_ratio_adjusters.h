// Adjusters for the screen's aspect class (ScreenHelper): AspectRatioButtonAdjust moves its
// object once at start on screens of one class; AspectRatioCameraAdjustment gives its camera
// the orthographic size of the class (405.9959 on 16:9, 538.7761 on 4:3, unless overridden).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "frame/screen_helper.h"

namespace engine {
class Camera;
}

class AspectRatioButtonAdjust : public engine::Behaviour {
 public:
  ScreenHelper::AspectRatio ratioToApply = ScreenHelper::_16_over_9;
  engine::Vector3 offset;

  void Start() override;
};

class AspectRatioCameraAdjustment : public engine::Behaviour {
 public:
  static constexpr float k16Over9Size = 405.9959f;
  static constexpr float k4Over3Size = 538.7761f;

  float _16_over_9_override = 0;
  float _4_over_3_override = 0;
  // Editor only: asks for one application of the size.
  bool adjust = false;
  engine::Ref<engine::Camera> thisCamera;

  void Start() override;
  void ForceAdjustment() { ApplySize(); }

 private:
  void ApplySize();
};
