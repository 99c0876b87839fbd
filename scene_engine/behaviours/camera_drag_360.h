// CameraDrag360: a 360-degree look around. With a usable gyroscope it hands the camera to
// gyro2; otherwise the finger turns it (a full screen width turns the yaw by
// fullScreenAngle, the pitch stays within tiltMaxAngle) and a quick release coasts.
// gyro2: turns its camera with the device's attitude, under two parent objects it makes.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"

class HoldDragRecognizer;

class gyro2 : public engine::Behaviour {
 public:
  float lerpSpeed = 10000;
  void OnEnable() override;
  void Update() override;
  bool initialized = false;

 private:
  engine::Quaternion rotFix = engine::Quaternion::identity();
  engine::Ref<engine::SceneObject> camParent;
  engine::Ref<engine::SceneObject> camGrandparent;
  engine::Ref<engine::Transform> currentParent;
  engine::Ref<engine::Transform> myTransform;
  bool built_ = false;
};

class CameraDrag360 : public engine::Behaviour {
 public:
  float SmoothTime = 0.5f;
  bool checkGyro = true;
  float fullScreenAngle = 120;
  float dragTimeThreshold = 0.2f;
  float tiltMaxAngle = 35;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Read by tests and tools.
  bool underInertia() const { return _underInertia; }
  float yawVelocity() const { return angleYVelocity; }

 private:
  void OnDrag(HoldDragRecognizer& recognizer);
  void OnRelease(HoldDragRecognizer& recognizer);
  void DragStart(const engine::Vector2& p);
  void DragStep(const engine::Vector2& p);

  engine::Vector2 initTouchPoint;
  float initXAngle = 0, currentXAngle = 0;
  float initYAngle = 0, currentYAngle = 0;
  float angleXVelocity = 0, angleYVelocity = 0;
  std::shared_ptr<HoldDragRecognizer> dragRecognizer;
  float lastDragTime = 0;
  bool _underInertia = false;
  float _time = 0;
};
