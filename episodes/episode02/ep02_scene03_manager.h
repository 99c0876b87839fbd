// Episode 2, scene 03: the cart run. The child steers a mine cart down a track by tilting
// the device (without motion sensors: arrow-key presses). TestRun, on the cart, turns the
// motion into the world's gravity and animates the cart; at the track's end trigger the
// camera stays behind while the cart runs off, the chime sounds and the host loads the
// next scene. A tilt hint shows while the cart stands still. Recorded as skipped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "episodes/episode02/input_mode.h"
#include "scene_engine/scene_manager_base.h"

namespace engine {
class Rigidbody2D;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine
class AudioItem;
class SpriteAnimator;

class TestRun : public engine::Behaviour {
 public:
  // Scene fields.
  std::shared_ptr<engine::Sprite> normalSprite;
  std::shared_ptr<engine::Sprite> jumpSprite;
  engine::Ref<AudioItem> runSound;
  engine::Ref<AudioItem> jumpSound;
  engine::Ref<AudioItem> landingSound;
  float vel = 50;

  bool EndOfRun() const { return endOfRun; }
  void SetEndOfRun(bool value) { endOfRun = value; }
  float xForce() const { return xForce_; }
  void SetXForce(float value) { xForce_ = value; }
  InputMode inputModeForTests() const { return inputMode; }
  bool isFallingForTests() const { return isFalling; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void ShowBodyParts(bool show);

  bool endOfRun = false;
  engine::Ref<engine::Transform> child;
  engine::Ref<SpriteAnimator> keloEars;
  engine::Ref<engine::SpriteRenderer> pgBase;
  std::vector<engine::Ref<engine::Transform>> wheels;
  engine::Ref<engine::Rigidbody2D> rigidBody;
  InputMode inputMode = InputMode::Keyboard;
  bool isFloating = false;
  bool isFalling = false;
  float xForce_ = 0;
};

class Ep02_Scene03_Manager : public SceneManagerBase {
 public:
  // Scene fields.
  engine::Ref<engine::SceneObject> rotationHelp;
  engine::Ref<TestRun> carrello;

  std::string GetSceneId() override { return "Episode02Scene03"; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void UpdateCore() override;
  void RegisterActions() override;

 private:
  float lastTimeStopped = 0;
  float lastTimeTilt = 0;
  bool stopped = false;
  std::unique_ptr<GravityKeeper> gravityKeeper;
};
