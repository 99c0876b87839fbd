/*
 * Drives the snowy scenes' small effects and camera helpers, in two styles. Spawning, laughing,
 * splashes and the clean-up check run as routines that loop or wait between steps, while turning,
 * following and the camera look run in the per-frame or physics callbacks. The behaviours share no
 * data; the one link is IfGyroPresent, which at start enables or disables AcceleroGyro and gyro2
 * on the same camera object. References are looked up again after a wait, because their objects
 * may have gone in the meantime.
 */
#include "minigames/snowball/ambience/snow_ambience.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics.h"
#include "engine/platform/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/ui_event_system.h"
#include "scene_engine/behaviours/camera_drag_360.h"

namespace {
// Angles read back from a rotation come as 0..360; the look keeps -180..180.
float Signed(float degrees) {
  // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough: 350
  // becomes -10, -190 becomes 170, and 180 stays 180.
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180) degrees -= 360;
  if (degrees < -180) degrees += 360;
  return degrees;
}
}  // namespace

// --- randomSnow ---

void randomSnow::Start() {
  StartRoutine(Spawn());
}

engine::Routine randomSnow::Spawn() {
  if (!spawnTemplate) {
    engine::Log::Warning("randomSnow has no spawnTemplate", this);
    co_return;
  }
  // The wait stands at the top of the loop so that the continue after a failed copy still passes
  // through it; otherwise repeated failures would spin without ever yielding.
  for (;;) {
    const float wait = engine::Random::Range(minSpawnInterval, maxSpawnInterval);
    co_await engine::Seconds(wait);
    engine::SceneObject* copy = engine::Instantiate(spawnTemplate, &transform(), false);
    if (!copy) continue;
    const float x = engine::Random::Range(minX, maxX);
    copy->transform().SetLocalPosition(engine::Vector3(x, 0, 0));
    // The default of -1 leaves the sorting orders of the template as they are.
    if (sortLayer > 0)
      for (engine::SpriteRenderer* r : copy->GetComponentsInChildren<engine::SpriteRenderer>(true))
        r->sortingOrder = sortLayer;
    cristallotmp = copy;
  }
}

// --- randomElement ---

void randomElement::Start() {
  StartRoutine(Crystals());
  StartRoutine(Laughs());
}

engine::Routine randomElement::Crystals() {
  if (!cristallo) {
    engine::Log::Warning("randomElement has no cristallo", this);
    co_return;
  }
  for (;;) {
    co_await engine::Seconds(0.5f);
    // With fewer than two ancestors grandparent is null, and the crystal is then created without a
    // parent.
    engine::Transform* parent = transform().parent();
    engine::Transform* grandparent = parent ? parent->parent() : nullptr;
    engine::SceneObject* copy = engine::Instantiate(cristallo, grandparent, false);
    if (!copy) continue;
    // Sets the world rotation, so a tilted grandparent does not tilt the crystal.
    copy->transform().SetRotation(engine::Quaternion::identity());
    const float x = engine::Random::Range(-3.0f, 3.0f);
    const float z = engine::Random::Range(-3.0f, 3.0f);
    copy->transform().SetLocalPosition(engine::Vector3(x, 2, z));
    cristallotmp = copy;
  }
}

engine::Routine randomElement::Laughs() {
  for (;;) {
    const float wait = engine::Random::Range(30.0f, 40.0f);
    co_await engine::Seconds(wait);
    // Looked up after the wait, since the source may have been removed during those 30 to 40
    // seconds.
    engine::AudioSource* source = audiosourceChild.get();
    if (source && audioLaugh) source->PlayOneShot(audioLaugh);
  }
}

// --- splashNeve ---

void splashNeve::OnCollisionEnter(const engine::Collision&) {
  if (!splash) return;
  engine::SceneObject* parent = parentObj.get();
  engine::SceneObject* copy =
      engine::Instantiate(splash, parent ? &parent->transform() : nullptr, false);
  if (!copy) return;
  // This field is replaced by the next contact, so the routine is handed its own reference to the
  // copy.
  splashInstantiate = copy;
  StartRoutine(ShowSplash(engine::Ref<engine::SceneObject>(copy)));
}

// Works on its own copy only, so a later contact's splash never cuts this one short.
engine::Routine splashNeve::ShowSplash(engine::Ref<engine::SceneObject> copy) {
  co_await engine::Seconds(1.0f);
  // Checked after each wait: the splash may have been destroyed by something else, for example
  // together with its parent.
  if (engine::SceneObject* s = copy.get()) {
    s->transform().SetLocalPosition(engine::Vector3(0, 1, 3));
    s->transform().SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
  }
  co_await engine::Seconds(2.0f);
  if (engine::SceneObject* s = copy.get()) engine::Destroy(s);
}

// --- pulizia ---

void pulizia::Start() {
  StartRoutine(Watch());
}

engine::Routine pulizia::Watch() {
  for (;;) {
    // Tested before the first wait, so an object that starts at or beyond the limit goes at once;
    // one that crosses later may stay up to a second longer.
    if (transform().position().x >= kLimitX) {
      engine::Destroy(&sceneObject());
      co_return;
    }
    co_await engine::Seconds(1.0f);
  }
}

// --- rotationSnow ---

void rotationSnow::FixedUpdate() {
  // The angle is per physics step and not scaled by time, so the speed follows the step rate: 50
  // steps a second give 50 degrees a second.
  transform().Rotate(engine::Vector3(0, 0, 1), true);
}

// --- SCS ---

void SCS::Update() {
  transform().Rotate(engine::Vector3(0, CloudsSpeed * engine::Time::deltaTime(), 0), true);
}

void SCS::LateUpdate() {
  engine::Transform* player = Player.get();
  if (!player) return;
  const engine::Vector3 p = player->position();
  // With heightDamping 2 and a 0.02 s frame k is 0.04, so a gap of 10 closes by 0.4. The clamp
  // makes a very long frame land on the target instead of overshooting it.
  const float k = engine::Mathf::Clamp01(heightDamping * engine::Time::deltaTime());
  const float y = engine::Mathf::Lerp(transform().position().y, p.y + height, k);
  transform().SetPosition(engine::Vector3(p.x, y, p.z));
}

// --- followAnchor ---

void followAnchor::Update() {
  engine::Transform* anchor = Anchor.get();
  if (!anchor) return;
  const engine::Vector3 at = transform().position();
  const engine::Vector3 a = anchor->position();
  const engine::Vector3 target(a.x, a.y, at.z);
  // At speed 5 a 0.02 s frame covers a tenth of the remaining distance; from 0.2 s upwards k is 1
  // and the object reaches the target.
  const float k = engine::Mathf::Clamp01(engine::Time::deltaTime() * speed);
  transform().SetPosition(at + (target - at) * k);
}

// --- AcceleroGyro ---

void AcceleroGyro::OnEnable() {
  // Forgets a finger tracked before the behaviour was disabled, so a drag must begin anew to turn
  // the camera.
  dragFinger_ = -1;
}

void AcceleroGyro::Update() {
  // Starts from the camera's rotation as it is, so whatever else turned it (the scene, a
  // rig, the gyroscope camera before it) is kept.
  const engine::Vector3 e = transform().eulerAngles();
  yaw_ = Signed(e.y);
  pitch_ = Signed(e.x);
  float yaw = yaw_, pitch = pitch_;

  const std::vector<engine::Touch>& touches = engine::Input::touches();
  // After a second finger the one that stays down does not resume the look, because dragFinger_ is
  // set again only by a touch that begins alone.
  if (touches.size() != 1) {
    dragFinger_ = -1;  // a second finger ends the look; a lift does too
  } else {
    const engine::Touch& t = touches[0];
    if (t.phase == engine::TouchPhase::Began) {
      // A press on a control (the fire button) never turns the camera.
      dragFinger_ = engine::ui::UiEventSystem::IsPointerOverUi(t.position) ? -1 : t.fingerId;
    } else if (t.fingerId == dragFinger_ && t.phase == engine::TouchPhase::Moved) {
      // The floor of 1 keeps the divisions below defined if the screen reports a size of 0.
      const float width = static_cast<float>(std::max(1, engine::Screen::width()));
      const float height = static_cast<float>(std::max(1, engine::Screen::height()));
      // Scaling by screen size makes the turn independent of resolution: 100 pixels on a 1000
      // pixel wide screen add 9 degrees of yaw.
      yaw += t.deltaPosition.x * kDragYawPerWidth / width;
      pitch -= t.deltaPosition.y * kDragPitchPerHeight / height;
    } else if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
      dragFinger_ = -1;
    }
  }

  const float step = kKeyDegreesPerSecond * engine::Time::deltaTime();
  if (engine::Input::GetKey(engine::KeyCode::LeftArrow)) yaw -= step;
  if (engine::Input::GetKey(engine::KeyCode::RightArrow)) yaw += step;
  if (engine::Input::GetKey(engine::KeyCode::UpArrow)) pitch -= step;
  if (engine::Input::GetKey(engine::KeyCode::DownArrow)) pitch += step;

  // Applies without input too: if something else pitched the camera to 60, it is brought back to
  // 45 here.
  pitch = std::clamp(pitch, -kMaxPitch, kMaxPitch);
  yaw = Signed(yaw);
  // yaw_ and pitch_ still hold the angles read at the top, so equality means nothing changed.
  // Returning without a write matters because the rotation set below has zero roll and would wipe
  // out a roll given by something else.
  if (yaw == yaw_ && pitch == pitch_) return;
  yaw_ = yaw;
  pitch_ = pitch;
  transform().SetRotation(engine::Quaternion::Euler(pitch_, yaw_, 0));
}

// --- IfGyroPresent ---

void IfGyroPresent::Start() {
  engine::Gyroscope& gyro = engine::Input::gyro();
  // Done before the detectgyro test, so the sensor is switched on or off even when no camera is to
  // be chosen.
  gyro.enabled = gyro.supported;
  if (!detectgyro) return;
  engine::SceneObject* cameraObject = acceGyroOff.get();
  if (!cameraObject) {
    engine::Log::Warning("IfGyroPresent has no acceGyroOff", this);
    return;
  }
  auto* fallback = cameraObject->GetComponent<AcceleroGyro>();
  auto* gyroCamera = cameraObject->GetComponent<gyro2>();
  // The two are set to opposite states so that they do not both steer the camera; either component
  // may be absent.
  if (gyro.enabled) {
    if (fallback) fallback->SetEnabled(false);
    if (gyroCamera) gyroCamera->SetEnabled(true);
  } else {
    if (fallback) fallback->SetEnabled(true);
    if (gyroCamera) gyroCamera->SetEnabled(false);
  }
}
