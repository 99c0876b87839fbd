/*
 * Drives a cart by tilting gravity sideways and ends the scene when it reaches the end trigger.
 * TestRun turns input into xForce_, xForce_ into gravity, and the resulting speed into sound, ear
 * animation and wheel spin. Its physics callbacks talk to Update through flags: contact clears
 * isFloating, and triggers set isFalling or endOfRun. The manager reads only the cart's force and
 * end flag, to time the tilt hint and to start the move to the next scene.
 */
#include "episodes/episode02/ep02_scene03_manager.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "frame/audio/audio_extensions.h"
#include "frame/audio/audio_item.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "toolkit/sprites/sprite_animator.h"

using engine::Log;
using engine::Physics2D;
using engine::SceneObject;
using engine::Transform;
using engine::Vector2;

namespace {
constexpr const char* kShadow = "23_ombra_caverna_carrello";

// The object and its descendants, depth first, in child order.
void Visit(Transform& t, const std::function<void(Transform&)>& visit) {
  visit(t);
  for (int i = 0; i < t.childCount(); ++i) Visit(*t.GetChild(i), visit);
}

// Looks below the cart only, so once the camera has been moved to the cart's parent this no longer
// finds it.
engine::Camera* FirstCamera(const SceneObject& cart) {
  for (const auto& c : cart.children())
    if (auto* camera = c->GetComponentInChildren<engine::Camera>(true)) return camera;
  return nullptr;
}

void PlayOnce(const engine::Ref<AudioItem>& item) {
  if (item) AudioExtensions::PlaySound(item.get(), true);
}
}  // namespace

void TestRun::Awake() {
  inputMode = ChooseInputMode();
  // For the single parts the first match in depth-first order wins, while wheels are all
  // collected. A "PgBase" or "KeloEars" without the needed component is passed over and the search
  // goes on. Parts not found stay null, which the later code allows for.
  Visit(transform(), [&](Transform& t) {
    SceneObject& o = t.sceneObject();
    if (!child && o.name == "Sprite") child = &t;
    if (!keloEars && o.name == "KeloEars") keloEars = o.GetComponent<SpriteAnimator>();
    if (!pgBase && o.name == "PgBase") pgBase = o.GetComponent<engine::SpriteRenderer>();
    if (o.name == "wheel" && o.GetComponent<engine::SpriteRenderer>()) wheels.emplace_back(&t);
  });
  rigidBody = GetComponent<engine::Rigidbody2D>();
}

void TestRun::Start() {
  // The end of the run needs both: without them the camera would ride off with the cart.
  if (!FirstCamera(sceneObject())) Log::Error("The cart " + sceneObject().name + " has no camera");
  if (!SceneObject::Find(kShadow)) Log::Error(std::string("No object named ") + kShadow);
}

void TestRun::Update() {
  if (endOfRun) {
    // Full force to the right, whatever the input says, carries the cart out of view.
    xForce_ = 1;
  } else {
    // Starts from the last force because the keyboard changes it in steps of 0.2 per key press, so
    // five presses lead from rest to full force. The sensor modes replace the value instead: a
    // gyroscope x of 0.2 gives 0.5, and from 0.4 on the clamp holds it at 1.
    float a = xForce_;
    switch (inputMode) {
      case InputMode::Accellerometer:
        a = engine::Input::acceleration().x * 3;
        break;
      case InputMode::Gyroscope:
        a = engine::Input::gyro().gravity.x / 0.4f;
        break;
      case InputMode::Keyboard:
        if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow)) a -= 0.2f;
        if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow)) a += 0.2f;
        break;
    }
    xForce_ = std::clamp(a, -1.0f, 1.0f);
  }
  // The downward pull is twenty times stronger in the air than on the ground. With a vel of 100
  // and a force of 0.5, gravity is (50, -10) in contact and (50, -200) without it.
  Physics2D::SetGravity(Vector2(xForce_ * vel, vel * (isFloating ? -2.0f : -0.1f)));

  const float vx = rigidBody ? rigidBody->velocity().x : 0.0f;
  if (std::fabs(vx) < 300) {
    if (keloEars) keloEars->PlayAnimation("stop", true);
    if (runSound) AudioExtensions::StopSound(runSound.get());
  } else {
    // In a fall the run sound is neither started nor adjusted, though the ears keep running. On
    // the ground its volume follows the speed, from 0.3 at 300 to 0.6 at 600.
    if (!isFalling && runSound) {
      AudioExtensions::PlaySound(runSound.get(), true);
      runSound->originalAudio = std::fabs(vx) / 1000;
      if (engine::AudioSource* source = runSound->source())
        source->volume = runSound->originalAudio;
    }
    if (keloEars) keloEars->PlayAnimation("run", true);
  }

  // Two turns a second at a speed of 1000: a 0.02 s frame turns the wheels by -14.4 degrees. The
  // minus sign makes them roll clockwise when the cart moves right.
  const float spin = -360.0f * (2 * vx / 1000) * engine::Time::deltaTime();
  for (const auto& wheel : wheels)
    if (wheel) wheel->Rotate(engine::Vector3(0, 0, spin), true);

  // A fall ends at the first Update that finds contact reported. This has to stay above the reset
  // of isFloating below, or a landing would never be seen.
  if (isFalling && !isFloating) {
    isFalling = false;
    if (pgBase) pgBase->sprite = normalSprite;
    ShowBodyParts(true);
    PlayOnce(landingSound);
  }
  // Each frame assumes the cart is in the air until OnCollisionStay2D says otherwise, so no
  // separate event for leaving the ground is needed.
  isFloating = true;
}

void TestRun::OnCollisionStay2D(const engine::Collision2D& collision) {
  isFloating = false;
  if (child && collision.gameObject) {
    const engine::Quaternion target = collision.gameObject->transform().rotation();
    // Leans the sprite, not the physics body, towards the slope of the ground. Each physics step
    // covers a share of the remaining angle, 6% with a step of 0.02 s, which smooths the joints
    // between slopes.
    child->SetRotation(engine::Quaternion::Lerp(child->rotation(), target,
                                                engine::Time::fixedDeltaTime() * 3));
  }
}

void TestRun::OnTriggerEnter2D(engine::Collider2D& other) {
  const SceneObject& object = other.sceneObject();
  if (object.CompareTag("FallingAnimation")) {
    // Swaps in the jump picture and hides the separate parts; Update undoes both on landing.
    isFalling = true;
    if (pgBase) pgBase->sprite = jumpSprite;
    ShowBodyParts(false);
    PlayOnce(jumpSound);
  } else if (object.CompareTag("EndOfRun")) {
    // The run ends even when the camera or the shadow is missing (logged at start): what
    // exists stays behind, and the cart runs off.
    Transform* parent = transform().parent();
    if (engine::Camera* camera = FirstCamera(sceneObject()))
      camera->transform().SetParent(parent, true);
    if (SceneObject* shadow = SceneObject::Find(kShadow)) shadow->transform().SetParent(parent, true);
    endOfRun = true;
  }
}

// Switches the renderers on pgBase's direct children and on the wheels. The one on pgBase itself
// stays on, since it shows the jump sprite.
void TestRun::ShowBodyParts(bool show) {
  if (pgBase)
    for (int i = 0; i < pgBase->transform().childCount(); ++i)
      for (auto* r : pgBase->transform().GetChild(i)->sceneObject().GetComponents<engine::Renderer>())
        r->SetEnabled(show);
  for (const auto& wheel : wheels)
    if (wheel)
      for (auto* r : wheel->sceneObject().GetComponents<engine::Renderer>()) r->SetEnabled(show);
}

void Ep02_Scene03_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.SkipCollection = true;
}

void Ep02_Scene03_Manager::RegisterActions() {
  // Taken before the cart's first Update replaces the gravity, so that the earlier value can be
  // put back.
  gravityKeeper = std::make_unique<GravityKeeper>();
  if (carrello) {
    missTapPrefabParent = &carrello->transform();
    // The camera rides below the cart, so it is looked up there.
    referenceCamera = FirstCamera(carrello->sceneObject());
  }
  SceneObject* keloTap = SceneObject::Find("KeloTap");
  SceneObject* zibboTap = SceneObject::Find("ZibboTap");
  SceneObject* pennothTap = SceneObject::Find("PennothTap");

  RegisterAction(std::make_shared<ImmediateAction>(),
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit, 0.0f)});
  for (auto [name, target] : {std::pair{"ZibboTap", zibboTap}, std::pair{"KeloTap", keloTap},
                              std::pair{"PennothTap", pennothTap}}) {
    auto tap = std::make_shared<TapAction>(target);
    tap->SetName(name);
    tap->SetIsOneTime(false);
    RegisterAction(tap, {std::make_shared<PlaySoundClip>(target, 0.0f)});
  }
  engine::Ref<TestRun> cart = carrello;
  // The condition holds its own reference to the cart; if the cart is gone, it stays false.
  auto end = std::make_shared<ConditionAction>([cart] { return cart && cart->EndOfRun(); }, 1.0f,
                                               engine::Ref<engine::Behaviour>(this));
  end->SetName("GoToNextScene");
  RegisterAction(end, {std::make_shared<PlayEndSceneSoundClip>(0.0f),
                       std::make_shared<GoToNextScene>(
                           GoToNextScene::Targets{SceneObject::Find("wheel")})});
}

// Shows the hint when the cart has been without a clear push for over 2 s and the last hint is
// over 5 s old. If the force drops at 10 s, the hint comes just after 12 s and again just after 17
// s.
void Ep02_Scene03_Manager::UpdateCore() {
  SceneManagerBase::UpdateCore();
  const float now = engine::Time::time();
  // Exactly 0.2 still counts as idle, so a single key press from rest does not hold back the hint.
  // A missing cart counts as idle too.
  if (carrello && std::fabs(carrello->xForce()) > 0.2f) {
    stopped = false;
    return;
  }
  // Only the first idle frame stores the time; storing it on every frame would keep the 2 s from
  // ever passing.
  if (!stopped) {
    lastTimeStopped = now;
    stopped = true;
  }
  if (now - lastTimeStopped > 2 && now - lastTimeTilt > 5) {
    lastTimeTilt = now;
    if (auto* animator = rotationHelp ? rotationHelp->GetComponent<engine::Animator>() : nullptr)
      animator->SetTrigger("Show");
  }
}
