// The battle scene's tutorial (one trainer opponent, the arrow on it and a hand that
// points at the fire button), the switch between tutorial and battle, and the alert that
// asks the child to move the device when the view stays still.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "minigames/snowball/snow_interop.h"

namespace engine {
class Animator;
class Camera;
class Sprite;
class Template;
namespace ui {
class Button;
}
}  // namespace engine

class choiceFunction : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> tutorial;
  engine::Ref<engine::SceneObject> button;
  engine::Ref<engine::SceneObject> game;
  engine::Ref<engine::SceneObject> arrow;
  engine::Ref<engine::SceneObject> opponent;
  SnowInteropRef functionInterface;

  void Start() override;
};

class tutorialOpponent : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Template> missile;
  std::shared_ptr<engine::Template> esplosione;
  int randomRadius = 0;
  engine::Ref<engine::SceneObject> esplosioneTmp;
  engine::Ref<engine::SceneObject> mirino;
  engine::Ref<engine::Animator> opponentController;
  SnowInteropRef functionInterface;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void CreateProjectile();

 private:
  engine::Routine Throw();
  engine::Routine Remove();
  bool hit_ = false;
};

class buttonTutorial : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> btn;
  engine::Ref<engine::SceneObject> manoTutorial;
  engine::RoutineHandle blink;
  engine::RoutineHandle move;
  bool buttonClicked = false;

  void Start() override;
  void TaskOnClick();

 private:
  engine::Routine Blink();
  engine::Routine Move();
  engine::Routine Remove();
  int listener_ = -1;
};

class movementAlert : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Sprite> otherAlertSprite;
  engine::Ref<engine::Animator> alert;
  engine::RoutineHandle stopRoutine;
  engine::RoutineHandle startRoutine;
  engine::Quaternion previous = engine::Quaternion::identity();
  float dist = 0;
  int stoppedCount = 0;
  int stoppedMaxCount = 60;
  float lastTimeStopped = -100;
  float lastTimeTilt = -100;
  float waitTime = 6;
  int alertCount = 0;
  bool isGyroEnabled = false;
  engine::Ref<engine::Camera> gameCamera;

  void Start() override;
  void Update() override;
  engine::Quaternion GetAttitude() const;
  // The polling cycle (started by nobody in the game; kept for scenes that want it).
  engine::Routine startFunction();
  engine::Routine stopFunction();

 private:
  void PlayAlert();
  static float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b);
};
