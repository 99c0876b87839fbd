// Episode 2, scene 08: after a long intro the child drags mushrooms onto their marks in three
// stages (one, one more, then two at once). While a stage is in play a light overlay dims
// the scene the farther its mushrooms are from their marks. Wall mushrooms and the miners
// answer taps; after the third stage the outro plays and scene 09 follows. Scored.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "scene_engine/scene_manager_base.h"

namespace engine {
class Animator;
class Collider2D;
class SpriteRenderer;
}  // namespace engine

class Ep02_Scene08_Manager : public SceneManagerBase {
 public:
  Ep02_Scene08_Manager() = default;
  std::string GetSceneId() override { return "Episode02Scene08"; }

  // The overlay's alpha for mushrooms at these distances from their marks: 0.3 times the
  // mean of (clamp(d, 50, 500) - 50) / 450, and 0 for none.
  static float OverlayAlpha(const std::vector<float>& distances);

  engine::Ref<engine::SpriteRenderer> lightOverlay;
  std::array<engine::Ref<engine::SceneObject>, 4> mushrooms;
  std::array<engine::Ref<engine::SceneObject>, 4> mushroomTargets;
  // The mushrooms in play in the current stage.
  std::vector<int> currentMushIndexes;

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void UpdateCore() override;
  void RegisterActions() override;
};

// Sets the trigger "On" on its object's animator whenever a 2D collider enters the object's
// trigger area (the marks glow as a mushroom passes over them).
class MushRoomBlink : public engine::Behaviour {
 public:
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  engine::Ref<engine::Animator> animator;
};
