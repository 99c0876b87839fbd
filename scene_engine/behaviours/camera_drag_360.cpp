/*
 * Turns a camera either with the device's attitude or with a finger drag; Start picks one
 * component and disables itself or the other. In drag mode a hold-drag recognizer drives the work:
 * the first event records angles and touch point, later ones compute the rotation from that
 * record, and completion decides whether Update lets the yaw coast on the velocity of the last
 * step. The attitude path builds its parent objects once, then steers only the camera's local
 * rotation.
 */
#include "scene_engine/behaviours/camera_drag_360.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/math/vector3.h"
#include "engine/platform/device.h"
#include "engine/platform/screen.h"
#include "engine/text/text_case.h"
#include "engine/time/time.h"
#include "toolkit/gestures/hold_drag_recognizer.h"

void gyro2::OnEnable() {
  // The window is always landscape: the orientation needs no forcing.
  engine::Gyroscope& gyro = engine::Input::gyro();
  // OnEnable can run again after a disable, so the flag keeps a second pair of parents from being
  // wrapped around the camera.
  if (!built_) {
    built_ = true;
    gyro.enabled = true;
    myTransform = &transform();
    // The old parent must be read before the camera is moved. The final chain is old parent,
    // grandparent, parent, camera.
    currentParent = transform().parent();
    engine::Vector3 at = transform().position();
    engine::SceneObject* parent = engine::SceneObject::Create("GyroCamParent");
    parent->transform().SetPosition(at);
    transform().SetParent(&parent->transform(), true);
    engine::SceneObject* grand = engine::SceneObject::Create("GyroCamGrandParent");
    grand->transform().SetPosition(at);
    parent->transform().SetParent(&grand->transform(), true);
    if (engine::Transform* old = currentParent.get()) grand->transform().SetParent(old, true);
    camParent = parent;
    camGrandparent = grand;
  }
  engine::Log::Info("Setting rotfix");
  gyro.enabled = true;
  if (engine::SceneObject* parent = camParent.get())
    parent->transform().SetEulerAngles(engine::Vector3(90, 180, 0));
  rotFix = engine::Quaternion(0, 0, 1, 0);
  initialized = true;
}

void gyro2::Update() {
  engine::Quaternion target = engine::Input::gyro().attitude * rotFix;
  // The cap at 1 prevents overshoot. At the default speed of 10000 a 0.02 s frame gives 200, cut
  // to 1, so the camera takes the attitude at once; a speed of 5 would give 0.1.
  float k = std::min(1.0f, engine::Time::deltaTime() * lerpSpeed);
  transform().SetLocalRotation(engine::Quaternion::Lerp(transform().localRotation(), target, k));
}

void CameraDrag360::Start() {
  const engine::Gyroscope& gyro = engine::Input::gyro();
  std::string model = engine::ToLowerInvariant(engine::Device::DeviceModel());
  bool dragMode = !gyro.supported || model.find("moto") != std::string::npos ||
                  model.find("g4") != std::string::npos || !checkGyro;
  auto* gyroCamera = GetComponent<gyro2>();
  if (!dragMode) {
    SetEnabled(false);
    if (gyroCamera) gyroCamera->SetEnabled(true);
    return;
  }
  if (!dragRecognizer) {
    dragRecognizer = std::make_shared<HoldDragRecognizer>(0.1f);
    dragRecognizer->gestureRecognizedEvent.Add(*this, [this](HoldDragRecognizer& r) { OnDrag(r); });
    dragRecognizer->gestureCompleteEvent.Add(*this,
                                             [this](HoldDragRecognizer& r) { OnRelease(r); });
    engine::GestureDispatcher::AddGestureRecognizer(dragRecognizer, this);
  }
  SetEnabled(true);
  if (gyroCamera) gyroCamera->SetEnabled(false);
}

void CameraDrag360::OnDestroy() {
  if (!dragRecognizer) return;
  engine::GestureDispatcher::RemoveGestureRecognizer(dragRecognizer.get());
  dragRecognizer->gestureRecognizedEvent.RemoveAll();
  dragRecognizer->gestureCompleteEvent.RemoveAll();
  dragRecognizer.reset();
}

void CameraDrag360::OnDrag(HoldDragRecognizer& recognizer) {
  if (recognizer.state() == engine::GestureRecognizerState::RecognizedAndStillRecognizing)
    DragStep(recognizer.touchLocation());
  else
    DragStart(recognizer.touchLocation());
}

void CameraDrag360::DragStart(const engine::Vector2& p) {
  engine::Vector3 e = transform().eulerAngles();
  initXAngle = currentXAngle = e.x;
  // A slight tilt the other way can read as 350. With a limit of 35 that becomes -10, and |-10 +
  // 35| = 25 passes the test; left at 350, the clamp in DragStep would throw the pitch to 35.
  if (e.x > tiltMaxAngle) {
    float a = e.x - 360;
    if (std::fabs(a + tiltMaxAngle) < tiltMaxAngle + 0.1f) initXAngle = currentXAngle = a;
  }
  initYAngle = currentYAngle = e.y;
  initTouchPoint = p;
  _underInertia = false;
}

void CameraDrag360::DragStep(const engine::Vector2& p) {
  float width = static_cast<float>(engine::Screen::width());
  float height = static_cast<float>(engine::Screen::height());
  // Both angles are measured from the drag's start, so steps don't accumulate error. With the
  // defaults, half a screen width adds 60 degrees of yaw and a quarter of the height changes the
  // pitch by -17.5.
  float y = initYAngle + (p.x - initTouchPoint.x) * fullScreenAngle / width;
  float x = std::clamp(initXAngle + (p.y - initTouchPoint.y) * (-2 * tiltMaxAngle) / height,
                       -tiltMaxAngle, tiltMaxAngle);
  transform().SetRotation(engine::Quaternion::Euler(x, y, 0));
  // These are degrees per drag event, not per second; Update applies the yaw value once per frame.
  angleXVelocity = x - currentXAngle;
  angleYVelocity = y - currentYAngle;
  currentXAngle = x;
  currentYAngle = y;
  lastDragTime = engine::Time::time();
}

void CameraDrag360::OnRelease(HoldDragRecognizer&) {
  angleYVelocity = std::clamp(angleYVelocity, -15.0f, 15.0f);
  _underInertia = engine::Time::time() - lastDragTime < dragTimeThreshold;
}

void CameraDrag360::Update() {
  // The damping grows with _time: the first coasting frame keeps the full velocity, and at 0.25 s
  // of 0.5 s one frame halves it. Once _time passes SmoothTime, or DragStart clears the flag, the
  // code below resets the timer for the next coast.
  if (_underInertia && _time <= SmoothTime && SmoothTime > 0) {
    engine::Vector3 e = transform().eulerAngles();
    transform().SetRotation(engine::Quaternion::Euler(e.x, e.y + angleYVelocity, 0));
    angleYVelocity = engine::Mathf::Lerp(angleYVelocity, 0, _time / SmoothTime);
    _time += engine::Time::smoothDeltaTime();
    return;
  }
  _underInertia = false;
  _time = 0;
}
