// Episode 1, scene 02: the grey room painted with stains. After a white flash the room
// turns black and white; a tap on a floor stain picks its colour and splashes it, and
// later taps anywhere splash the current colour. Two seconds after the third floor
// stain the stains and the friends fade out. Scene02_Old_Manager is an earlier form in
// which Kelowisp walks to the paint and the painting goes on until the screen is full.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "scene_engine/actions/trigger_actions.h"
#include "scene_engine/scene_manager_base.h"

class Scene02_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode01Scene02"; }
  // Templates of the stains splashed by taps: inactive objects whose parent becomes the
  // parent of every copy.
  engine::Ref<engine::SceneObject> stainsorangescreen;
  engine::Ref<engine::SceneObject> stainsrosecreen;
  engine::Ref<engine::SceneObject> stainsgreencreen;

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};

class Scene02_Old_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode01Scene02"; }
  engine::Ref<engine::SceneObject> stainsorangescreen;
  engine::Ref<engine::SceneObject> stainsrosecreen;

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};

// A tap action without a target that takes every tap reaching it and splashes a stain of
// the current colour there.
class Scene02StainsSpawnAction : public TapAction {
 public:
  explicit Scene02StainsSpawnAction(std::vector<engine::Ref<engine::SceneObject>> templates)
      : TapAction(nullptr), stainsTemplate(std::move(templates)) {}
  bool CheckAction(const engine::Vector2& tapLocation) override;
  const char* KindName() const override { return "Scene02StainsSpawnAction"; }
  // Splashes one stain of colour `stainIndex` at (x, y), growing to a random 0.6 .. 0.9
  // times `scaleFactor`.
  void SpawnStain(float x, float y, float scaleFactor);
  // True when every cell of a 3 x 2 grid of the screen holds (bounds included) the screen
  // position of a splashed stain, or the screen is narrower than 2 pixels.
  bool IsScreenFilled() const;

  std::vector<engine::Ref<engine::SceneObject>> generatedStains;
  int stainIndex = 0;

 private:
  std::vector<engine::Ref<engine::SceneObject>> stainsTemplate;
  float currentZ = -0.6f;
};

// Grows a splashed stain in from nothing to its target scale.
class Scene02StainBehavior : public engine::Behaviour {
 public:
  float targetScale = 1;
  void Awake() override;
  void Update() override;
};
