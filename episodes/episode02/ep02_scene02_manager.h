// Episode 2, scene 02: Zibbo and Kelowisp lie in a sloping room as two physics bodies; the
// child tilts the device (without motion sensors: holds the arrow keys) to turn the
// world's gravity and roll them out. Once both are below the room the bands come in, the
// exit clip plays, the chime sounds and 2 s later the host loads the next scene. A tilt
// hint shows after 10 s without tilting. Recorded as skipped.
//
// YeeOnCollision: any object with a 2D body and a sound source can carry it; it yells on a
// hard hit, at most once every 2 s.
#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "episodes/episode02/input_mode.h"
#include "scene_engine/scene_manager_base.h"

class Ep02_Scene02_Manager : public SceneManagerBase {
 public:
  // Scene fields.
  engine::Ref<engine::SceneObject> rotationHelp;

  std::string GetSceneId() override { return "Episode02Scene02"; }
  InputMode inputModeForTests() const { return inputMode; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void UpdateCore() override;
  void RegisterActions() override;

 private:
  engine::Ref<engine::SceneObject> zibbo;
  engine::Ref<engine::SceneObject> kelo;
  InputMode inputMode = InputMode::Keyboard;
  float lastTimeTilt = 0;
  // Puts the gravity found at start back when the scene goes.
  std::unique_ptr<GravityKeeper> gravityKeeper;
};

class YeeOnCollision : public engine::Behaviour {
 public:
  float lastTimeCollision = 0;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
