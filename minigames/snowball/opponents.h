// The battle's opponents (throwers and idle ones, their hits and exits), the target arrow
// and two helpers that turn an object toward a target when it starts.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "minigames/snowball/snow_interop.h"

namespace engine {
class Animator;
class Camera;
class Template;
class Transform;
namespace ui {
class Image;
}
}  // namespace engine

class StateMachine;

// False, with an error log, for an opponent's ball template whose object is named like the
// child's balls ("Snowball..."): its throws would count as the child's hits. The caller
// then throws nothing.
bool IsOpponentBallTemplate(const std::shared_ptr<engine::Template>& ball,
                            const engine::Object* context);

class collisionePalla : public engine::Behaviour {
 public:
  // Template fields.
  std::shared_ptr<engine::Template> missile;
  std::shared_ptr<engine::Template> esplosione;
  std::shared_ptr<engine::Template> exitEsplosione;
  bool fire = false;
  float randomTimeExit = 1;
  int whoIs = 0;

  // State.
  int target = 0;
  int randomRadius = 0;
  engine::Ref<engine::SceneObject> esplosioneTmp;
  engine::Ref<engine::SceneObject> stateMachine;
  engine::Ref<engine::SceneObject> mirino;
  engine::Ref<engine::SceneObject> conteggio;
  engine::Ref<engine::Animator> canvasController;
  engine::Ref<engine::Animator> opponentController;
  engine::RoutineHandle FireFunctionRoutine;
  engine::RoutineHandle NoFireStateRoutine;
  SnowInteropRef functionInterface;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void CreateProjectile();
  void explosion(engine::Vector3 positionTmp, const std::shared_ptr<engine::Template>& explosionType);

 private:
  engine::Routine FireFunction();
  engine::Routine NoFireState();
  engine::Routine destroyObject();
  StateMachine* Controller() const;
  engine::SceneObject* Self() const;
  void SetOperazione(int value);
  void SetCanvasStart();
  void Leave();
};

class followOpponent : public engine::Behaviour {
 public:
  float angle = 0;
  engine::Ref<engine::ui::Image> arrow;
  engine::Color c = engine::Color::white();
  engine::Ref<engine::Camera> parentCamera;

  void follow(engine::Transform* opponent);
  void stopFollow();
  // One step of the pointing routine: the arrow's pose for the camera's and the
  // opponent's yaw (degrees).
  void Point(float cameraYaw, float opponentYaw);

 private:
  engine::Routine Segui(engine::Ref<engine::Transform> opponent);
  engine::RoutineHandle seguiRoutine;
};

class objLookAt : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> target;
  float zForcedRotation = 0;
  void Start() override;
};

class provaLookAtOpponent : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> target;
  void Start() override;
};
