// Small behaviours of the snowy 3D scenes. Each works alone on its own object and talks to
// nothing else: falling snow and crystals, a child's laugh now and then, splashes where a
// snowball lands, the clean-up of objects that drifted out of the scene, a spinning
// snowflake, a sky that turns and follows the player, a smooth follower of an anchor, and
// the choice between the gyroscope camera and its drag-and-keys fallback. All distances
// are metres; all waits are scaled game time.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/time/routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class SceneObject;
class Template;
class Transform;
struct Collision;
}  // namespace engine

// randomSnow: for as long as its object lives, waits a random time between the two
// intervals (both included) and places a copy of spawnTemplate under its object at a
// random local x in [minX, maxX]. A sortLayer above 0 is forced on every sprite renderer
// of the copy.
class randomSnow : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Template> spawnTemplate;
  int sortLayer = -1;
  float minX = 0, maxX = 0;
  float minSpawnInterval = 0.5f;
  float maxSpawnInterval = 2.0f;
  engine::Ref<engine::SceneObject> cristallotmp;  // the last copy

  void Start() override;

 private:
  engine::Routine Spawn();
};

// randomElement: every 0.5 s a snow crystal appears in a 6 m square 2 m above the object's
// grandparent; every 30 to 40 s a child laughs.
class randomElement : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Template> cristallo;
  engine::Ref<engine::AudioSource> audiosourceChild;
  std::shared_ptr<engine::AudioClip> audioLaugh;
  engine::Ref<engine::SceneObject> cristallotmp;  // the last copy

  void Start() override;

 private:
  engine::Routine Crystals();
  engine::Routine Laughs();
};

// splashNeve: each contact of its object shows a splash under parentObj: 1 s where the
// template puts it, then 2 s at (0, 1, 3) turned half round, then it is removed. Every
// contact gets its own splash, however close together they come.
class splashNeve : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Template> splash;
  engine::Ref<engine::SceneObject> splashInstantiate;  // the latest splash shown
  engine::Ref<engine::SceneObject> parentObj;

  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Routine ShowSplash(engine::Ref<engine::SceneObject> copy);
};

// pulizia: removes its object once its world x reaches 17 m (checked at start and then
// every second).
class pulizia : public engine::Behaviour {
 public:
  static constexpr float kLimitX = 17.0f;
  void Start() override;

 private:
  engine::Routine Watch();
};

// rotationSnow: turns its object by 1 degree about its z axis at every physics step.
class rotationSnow : public engine::Behaviour {
 public:
  void FixedUpdate() override;
};

// SCS: the sky. It turns about its own vertical axis at CloudsSpeed degrees per second and,
// with a Player, follows it after everything else has moved: the player's x and z at once,
// its y (plus height) eased in by heightDamping.
class SCS : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> Player;
  float CloudsSpeed = 0;
  float height = 0;
  float heightDamping = 0;

  void Update() override;
  void LateUpdate() override;
};

// followAnchor: eases its object toward the anchor's x and y (its own z stays), covering
// speed x frame time of the remaining distance each frame.
class followAnchor : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> Anchor;
  float speed = 5;

  void Update() override;
};

// AcceleroGyro: the camera look used instead of gyro2 where there is no gyroscope. One
// finger dragged over the scene (not pressed on a control) turns the camera: a full screen
// width turns it by kDragYawPerWidth degrees, a full height pitches it by kDragPitchPerHeight;
// the arrow keys turn it at kKeyDegreesPerSecond. The pitch stays within kMaxPitch. It sets
// the world rotation, so the parents gyro2 builds do not matter.
class AcceleroGyro : public engine::Behaviour {
 public:
  static constexpr float kDragYawPerWidth = 90.0f;
  static constexpr float kDragPitchPerHeight = 60.0f;
  static constexpr float kKeyDegreesPerSecond = 60.0f;
  static constexpr float kMaxPitch = 45.0f;

  void OnEnable() override;
  void Update() override;

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }

 private:
  float yaw_ = 0, pitch_ = 0;
  int dragFinger_ = -1;  // the finger turning the camera; -1 when none
};

// IfGyroPresent: at start switches the gyroscope on exactly when the device has one and,
// with detectgyro, enables on acceGyroOff the camera that fits: gyro2 with a gyroscope,
// AcceleroGyro without.
class IfGyroPresent : public engine::Behaviour {
 public:
  bool detectgyro = false;
  engine::Ref<engine::SceneObject> acceGyroOff;

  void Start() override;
};
