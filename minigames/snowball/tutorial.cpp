/*
 * Chooses between tutorial and battle when the scene starts, then runs the tutorial and the alert
 * for a view that stays still. The choice asks the host and destroys the branch that is not
 * played. In the tutorial a trainer throws balls on a timer until a ball of the child's hits it,
 * which reports the end to the host and removes the trainer. Meanwhile a hand hint appears after a
 * delay and is cleared away once the fire button is clicked. Separately, the alert compares the
 * device's or camera's rotation between frames and triggers an animation after enough stillness.
 */
#include "minigames/snowball/tutorial.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/input/handheld.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "minigames/snowball/battle.h"
#include "minigames/snowball/opponents.h"

// ---- choiceFunction

void choiceFunction::Start() {
  functionInterface = FindSnowInterop();
  // Without a host this is false, so the battle is what plays.
  const bool showTutorial = functionInterface && functionInterface->ShowTutorial();
  if (showTutorial) {
    if (engine::SceneObject* t = tutorial.get()) t->SetActive(true);
    if (engine::SceneObject* g = game.get()) engine::Destroy(g);
    if (engine::SceneObject* a = arrow.get()) {
      if (auto* image = a->GetComponentInChildren<engine::ui::Image>(true)) image->SetEnabled(true);
      if (auto* follow = a->GetComponent<followOpponent>())
        if (engine::SceneObject* o = opponent.get()) follow->follow(&o->transform());
    }
    // The hand hint exists only on this path; its component looks up the button on the object it
    // is added to.
    if (engine::SceneObject* b = button.get()) b->AddComponent<buttonTutorial>();
  } else {
    if (engine::SceneObject* g = game.get()) g->SetActive(true);
    if (engine::SceneObject* t = tutorial.get()) engine::Destroy(t);
  }
}

// ---- tutorialOpponent

void tutorialOpponent::Start() {
  functionInterface = FindSnowInterop();
  mirino = engine::SceneObject::Find("Mirino");
  if (engine::SceneObject* o = engine::SceneObject::Find("AnimatorOpponent"))
    opponentController = o->GetComponent<engine::Animator>();
  // With the template dropped, Throw keeps looping but CreateProjectile returns at its null check.
  if (!IsOpponentBallTemplate(missile, this)) missile.reset();
  StartRoutine(Throw());
}

// The first ball leaves at once, the next ones 4 seconds apart.
engine::Routine tutorialOpponent::Throw() {
  while (true) {
    CreateProjectile();
    co_await engine::Seconds(4.0f);
  }
}

void tutorialOpponent::CreateProjectile() {
  if (!missile) return;
  const engine::Vector3 at = transform().position() + engine::Vector3(0, 1, 0);
  engine::SceneObject* ball = engine::Instantiate(missile, at, engine::Quaternion::identity());
  if (!ball) return;
  randomRadius = engine::Random::Range(15, 25);
  ball->transform().SetParent(&transform(), true);
  if (auto* body = ball->GetComponent<engine::Rigidbody>())
    body->AddForce(transform().forward() * static_cast<float>(randomRadius),
                   engine::ForceMode::Impulse);
}

void tutorialOpponent::OnCollisionEnter(const engine::Collision& collision) {
  // Searching only at position 0 makes this a prefix test: "Snowball(Clone)" passes, "BigSnowball"
  // does not.
  if (collision.name.rfind("Snowball", 0) != 0) return;
  // The tutorial ends once, however many balls reach the trainer before it goes.
  if (hit_) return;
  hit_ = true;
  if (functionInterface) functionInterface->TutorialEnded();
  if (esplosione) {
    engine::SceneObject* burst = engine::Instantiate(esplosione, &transform(), false);
    if (burst) {
      // The burst goes where the ball is, or to the trainer's own position if the ball is already
      // gone.
      engine::Vector3 at = transform().position();
      if (engine::SceneObject* ball = collision.gameObject.get())
        at = ball->transform().position();
      burst->transform().SetPosition(at);
      burst->transform().Translate(engine::Vector3(0, 0, 0.6f), true);
      burst->transform().SetLocalRotation(engine::Quaternion::identity());
      esplosioneTmp = burst;
    }
  }
  engine::Handheld::Vibrate();
  StartRoutine(Remove());
}

// The delay leaves the burst time to show before the trainer is destroyed.
engine::Routine tutorialOpponent::Remove() {
  co_await engine::Seconds(0.4f);
  ResetCrosshair(mirino.get());
  engine::Destroy(&sceneObject());
}

// ---- buttonTutorial

void buttonTutorial::Start() {
  // Blink waits 10 seconds before it reads manoTutorial, so starting it ahead of the lookup below
  // does no harm.
  blink = StartRoutine(Blink());
  btn = GetComponent<engine::ui::Button>();
  if (engine::ui::Button* b = btn.get()) listener_ = b->onClick.Add(*this, [this] { TaskOnClick(); });
  manoTutorial = engine::SceneObject::Find("manoTutorial");
}

engine::Routine buttonTutorial::Blink() {
  co_await engine::Seconds(10.0f);
  engine::SceneObject* hand = manoTutorial.get();
  // The hand may be gone by now, since Remove destroys it 3 seconds after a click.
  if (!hand) {
    engine::Log::Info("Bastardo!!", this);
    co_return;
  }
  if (auto* image = hand->GetComponent<engine::ui::RawImage>()) image->SetEnabled(true);
  if (auto* animator = hand->GetComponent<engine::Animator>()) animator->SetEnabled(true);
  move = StartRoutine(Move());
}

// A 10-second cycle: 5 seconds until the hand is sent out, 5 more until it is brought back.
engine::Routine buttonTutorial::Move() {
  while (true) {
    co_await engine::Seconds(5.0f);
    if (engine::SceneObject* hand = manoTutorial.get())
      if (auto* a = hand->GetComponent<engine::Animator>()) a->SetTrigger("exitMano");
    co_await engine::Seconds(5.0f);
    if (engine::SceneObject* hand = manoTutorial.get())
      if (auto* a = hand->GetComponent<engine::Animator>()) a->SetTrigger("startMano");
  }
}

void buttonTutorial::TaskOnClick() {
  // The listener stays attached for 3 seconds after the first click, so this flag keeps later
  // clicks from starting Remove again.
  if (buttonClicked) return;
  buttonClicked = true;
  StartRoutine(Remove());
}

engine::Routine buttonTutorial::Remove() {
  // Move must stop first, or its next startMano would bring the hand back during the exit. The 3
  // seconds below let that exit play before the hand is destroyed.
  if (move.IsRunning()) {
    StopRoutine(move);
    if (engine::SceneObject* hand = manoTutorial.get())
      if (auto* a = hand->GetComponent<engine::Animator>()) a->SetTrigger("exitMano");
  }
  co_await engine::Seconds(3.0f);
  if (engine::ui::Button* b = btn.get(); b && listener_ >= 0) b->onClick.Remove(listener_);
  listener_ = -1;
  if (engine::SceneObject* hand = manoTutorial.get()) engine::Destroy(hand);
  SetEnabled(false);
}

// ---- movementAlert

void movementAlert::Start() {
  gameCamera = GetComponent<engine::Camera>();
  isGyroEnabled = engine::Input::gyro().supported;
  engine::Log::Info(std::string("Gyroscope is support: ") + (isGyroEnabled ? "True" : "False"),
                    this);
  if (!isGyroEnabled)
    if (engine::Animator* a = alert.get())
      if (auto* image = a->GetComponent<engine::ui::Image>()) image->sprite = otherAlertSprite;
  engine::Input::gyro().enabled = true;
  // Times far in the past, with the count already beyond its maximum, mean that a view still from
  // the start can raise the alert without the usual waits.
  lastTimeStopped = -100;
  lastTimeTilt = -100;
  stoppedCount = stoppedMaxCount + 1;
  waitTime = 6;
  previous = GetAttitude();
}

// Without a gyroscope the camera's rotation stands in for the device's.
engine::Quaternion movementAlert::GetAttitude() const {
  if (isGyroEnabled) return engine::Input::gyro().attitude;
  engine::Camera* camera = gameCamera.get();
  return camera ? camera->transform().rotation() : engine::Quaternion::identity();
}

// The angle in degrees between two rotations. A quaternion and its negative are the same rotation,
// hence fabs, and min keeps acos within its domain. For a dot product of 0.5, acos gives 60
// degrees and the result is 120.
float movementAlert::AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
  const float d = engine::Quaternion::Dot(a, b);
  if (d > 0.999999f) return 0;
  return 2 * std::acos(std::min(std::fabs(d), 1.0f)) * engine::Mathf::Rad2Deg;
}

void movementAlert::PlayAlert() {
  if (engine::Animator* a = alert.get()) a->SetTrigger(isGyroEnabled ? "alertTrigger" : "alertPanTrigger");
}

void movementAlert::Update() {
  const engine::Quaternion now = GetAttitude();
  dist = AngleBetween(now, previous);
  previous = now;
  const float t = engine::Time::time();
  // dist is the turn since the previous frame, not since the view came to rest. With
  // stoppedMaxCount 60, sixty still frames raise the count to 60 and the next one sets 61, which
  // marks the view as stopped and stamps the time once.
  if (dist < 1) {
    if (stoppedCount < stoppedMaxCount) {
      ++stoppedCount;
    } else if (stoppedCount == stoppedMaxCount) {
      stoppedCount = stoppedMaxCount + 1;
      lastTimeStopped = t;
      ++alertCount;
      // alertCount counts the times the view came to rest, not the alerts played; from the fourth
      // on, the wait is 30 seconds instead of 6.
      if (alertCount >= 4) waitTime = 30;
    }
  } else {
    stoppedCount = 0;
  }
  // While the view stays still the alert repeats, with more than 8 seconds between two plays.
  if (stoppedCount == stoppedMaxCount + 1 && t - lastTimeStopped > waitTime &&
      t - lastTimeTilt > 8) {
    lastTimeTilt = t;
    PlayAlert();
  }
}

// Checks once a second and skips the first count, so a still view gives 0, 1, 2, 3 and alerts on
// the fourth check. A turn of more than 5 degrees between checks starts the count again.
engine::Routine movementAlert::startFunction() {
  int count = 0;
  bool first = true;
  engine::Quaternion last = GetAttitude();
  while (true) {
    co_await engine::Seconds(1.0f);
    if (!first) ++count;
    first = false;
    const engine::Quaternion now = GetAttitude();
    if (AngleBetween(now, last) > 5) count = 0;
    last = now;
    if (count >= 3) {
      PlayAlert();
      stopRoutine = StartRoutine(stopFunction());
      count = 0;
    }
  }
}

// Waits for the child to move, then ends the alert and restarts the polling. A turn of more than 5
// degrees leaves count at 1 or more, so the next check, half a second later, takes it past 1; a
// still check puts it back to 0.
engine::Routine movementAlert::stopFunction() {
  int count = 0;
  bool first = true;
  engine::Quaternion last = GetAttitude();
  while (true) {
    co_await engine::Seconds(0.5f);
    if (!first) ++count;
    first = false;
    if (count > 1) {
      if (engine::Animator* a = alert.get()) a->SetTrigger("StopTrigger");
      StopRoutine(startRoutine);
      startRoutine = StartRoutine(startFunction());
      co_return;
    }
    const engine::Quaternion now = GetAttitude();
    if (AngleBetween(now, last) > 5)
      ++count;
    else
      count = 0;
    last = now;
  }
}
