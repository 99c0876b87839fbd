/*
 * Turns device motion or arrow keys into the direction of the world's gravity and pushes both
 * characters along it until they have left the room. RegisterActions picks the input source once;
 * UpdateCore then reads that source each frame, sets the gravity, and derives the bodies' velocity
 * and the hint timer from the result. The ending hangs on the characters' heights: when both are
 * low enough, one action starts the exit and wakes the delayed scene change. YeeOnCollision works
 * apart from this, driven by physics contacts.
 */
#include "episodes/episode02/ep02_scene02_manager.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/time/time.h"
#include "frame/audio/audio_extensions.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "toolkit/video/video_clip_state_machine.h"

using engine::Log;
using engine::Physics2D;
using engine::Rigidbody2D;
using engine::SceneObject;
using engine::Vector2;

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// A missing object counts as height 0, above both the -90 and the -650 limit used below, so it
// neither holds back the hint nor passes for a character that has left.
float WorldY(const engine::Ref<SceneObject>& object) {
  return object ? object->transform().position().y : 0.0f;
}
}  // namespace

void Ep02_Scene02_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.SkipCollection = true;
}

void Ep02_Scene02_Manager::RegisterActions() {
  // Created before UpdateCore first changes the gravity, since it has to hold the value found at
  // the start.
  gravityKeeper = std::make_unique<GravityKeeper>();

  engine::Gyroscope& gyro = engine::Input::gyro();
  Log::Info(std::string("Gyroscope is support: ") + TrueFalse(gyro.supported));
  // The gyroscope is preferred, then the accelerometer, and the keyboard is the last resort. The
  // choice is not made again while the scene runs.
  if (gyro.supported) {
    Log::Info("Enable Gyroscope");
    gyro.enabled = true;
    inputMode = InputMode::Gyroscope;
  } else {
    gyro.enabled = false;
    const bool accelerometer = engine::Input::accelerometerSupported();
    Log::Info(std::string("Accellerometer is support: ") + TrueFalse(accelerometer));
    if (accelerometer) {
      Log::Info("Enable Accellerometer");
      inputMode = InputMode::Accellerometer;
    } else {
      Log::Info("Enable Keyboard input");
      inputMode = InputMode::Keyboard;
    }
  }

  zibbo = SceneObject::Find("03_zibbo");
  kelo = SceneObject::Find("02_kelowisp");
  SceneObject* exitVideo = SceneObject::Find("ExitVideo");
  // "Outro" must be registered under this name, because the ending below plays it by that name.
  if (auto* machine = exitVideo ? exitVideo->GetComponent<VideoClipStateMachine>() : nullptr)
    machine->RegisterStates(
        false, {ClipState("Outro",
                          "InteractiveEpisode02{ldBundlePrefix}Package/sc_00_02_uscita/"
                          "{ldPrefix}00_02_video_uscita.mp4")});

  auto zibboTap = std::make_shared<TapAction>(zibbo);
  zibboTap->SetName("ZibboTap");
  zibboTap->SetIsOneTime(false);
  RegisterAction(zibboTap, {std::make_shared<PlaySoundClip>(zibbo, 0.0f)});
  auto keloTap = std::make_shared<TapAction>(kelo);
  keloTap->SetName("KeloTap");
  keloTap->SetIsOneTime(false);
  RegisterAction(keloTap, {std::make_shared<PlaySoundClip>(kelo, 0.0f)});
  RegisterAction(std::make_shared<ImmediateAction>(),
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit, 0.0f)});

  constexpr int minY = -650;
  auto makeKinematic = [](Rigidbody2D* body, bool kinematic) {
    if (body) body->SetIsKinematic(kinematic);
  };
  // The conditions capture copies of these references and test them on use, so they can outlive
  // the objects they watch.
  engine::Ref<SceneObject> z = zibbo, k = kelo;
  // Each character has its own action, so the first one out is made kinematic without waiting for
  // the other.
  RegisterAction(std::make_shared<ConditionAction>([z] { return z && WorldY(z) < minY; }),
                 {std::make_shared<ComponentLambda<Rigidbody2D, bool>>(zibbo.get(), makeKinematic,
                                                                       true)});
  RegisterAction(std::make_shared<ConditionAction>([k] { return k && WorldY(k) < minY; }),
                 {std::make_shared<ComponentLambda<Rigidbody2D, bool>>(kelo.get(), makeKinematic,
                                                                       true)});
  // Both have to be at or below -650; one character left in the room holds the ending back.
  RegisterAction(
      std::make_shared<ConditionAction>(
          [z, k] { return z && k && WorldY(z) <= minY && WorldY(k) <= minY; }, 0.5f,
          engine::Ref<engine::Behaviour>(this)),
      {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter, 0.0f),
       std::make_shared<PlayVideoClipState>(exitVideo, "Outro", 0.0f),
       std::make_shared<PlayEndSceneSoundClip>(0.0f),
       std::make_shared<ActivateActions>(std::vector<ActionProvider>{ByName("GoToNextScene")})});
  auto next = std::make_shared<DelayedAction>(2.0f);
  next->SetName("GoToNextScene");
  // Registered asleep: its 2 s are meant to follow the exit, so the action above wakes it by name.
  // The two names must match.
  next->SetIsActive(false);
  RegisterAction(next, {std::make_shared<GoToNextScene>(
                           "Ep02_Scene04NoPrefab", GoToNextScene::Targets{zibbo, kelo})});
}

void Ep02_Scene02_Manager::UpdateCore() {
  SceneManagerBase::UpdateCore();
  const float now = engine::Time::time();
  switch (inputMode) {
    case InputMode::Accellerometer: {
      engine::Vector3 a = engine::Input::acceleration();
      Vector2 d(a.x, a.y);
      const float length = std::sqrt(d.x * d.x + d.y * d.y);
      // Only the direction is kept, so a shake does not strengthen gravity: (0.3, -0.4) has length
      // 0.5 and gives (5.88, -7.84), again 9.8 long. The length test avoids dividing by zero when
      // the reading is empty.
      if (length > 0) d = Vector2(d.x / length, d.y / length);
      Physics2D::SetGravity(Vector2(d.x * 9.8f, d.y * 9.8f));
      if (std::fabs(a.y) >= 2.0f) lastTimeTilt = now;
      break;
    }
    case InputMode::Gyroscope: {
      // This reading is scaled without being normalised, so the part of gravity across the screen
      // plane is lost: held flat, the device gives hardly any pull. A sideways share of 0.2, or
      // 1.96 after scaling, counts as tilting.
      engine::Vector3 g = engine::Input::gyro().gravity;
      Physics2D::SetGravity(Vector2(g.x * 9.8f, g.y * 9.8f));
      if (std::fabs(g.x) >= 0.2f) lastTimeTilt = now;
      break;
    }
    case InputMode::Keyboard: {
      const bool right = engine::Input::GetKey(engine::KeyCode::RightArrow);
      const bool left = engine::Input::GetKey(engine::KeyCode::LeftArrow);
      if (right || left) {
        // Turns the current gravity by 100 degrees a second and keeps its length. Holding left for
        // 0.9 s takes (0, -9.8) to about (9.8, 0). Right wins when both keys are held.
        const float degrees = (right ? -100.0f : 100.0f) * engine::Time::deltaTime();
        const float radians = degrees * 3.14159265358979f / 180.0f;
        const Vector2 g = Physics2D::gravity();
        const float c = std::cos(radians), s = std::sin(radians);
        Physics2D::SetGravity(Vector2(g.x * c - g.y * s, g.x * s + g.y * c));
      }
      break;
    }
  }
  // A character already below -90 is on its way out, so the hint is held back.
  if (WorldY(zibbo) < -90 || WorldY(kelo) < -90) lastTimeTilt = now;
  if (now - lastTimeTilt > 10) {
    // Restarting the timer spaces repeated hints more than 10 s apart.
    lastTimeTilt = now;
    if (auto* animator = rotationHelp ? rotationHelp->GetComponent<engine::Animator>() : nullptr)
      animator->SetTrigger("Show");
  }
  const Vector2 g = Physics2D::gravity();
  // The velocity is overwritten every frame, so the characters move at a steady speed along
  // gravity instead of gathering pace: a pull of 9.8 gives 235.2 units a second. A velocity set
  // elsewhere lasts only until the next frame.
  const Vector2 velocity(g.x * 24, g.y * 24);
  for (const auto& character : {zibbo, kelo})
    if (auto* body = character ? character->GetComponent<Rigidbody2D>() : nullptr)
      body->SetVelocity(velocity);
}

void YeeOnCollision::OnCollisionEnter2D(const engine::Collision2D& collision) {
  const float now = engine::Time::time();
  const Vector2 v = collision.relativeVelocity;
  // The time is stored only when the sound plays, so soft or too early hits do not lengthen the
  // pause.
  if (std::sqrt(v.x * v.x + v.y * v.y) > 2 && now - lastTimeCollision > 2) {
    AudioExtensions::PlaySound(&sceneObject(), true);
    lastTimeCollision = now;
  }
}
