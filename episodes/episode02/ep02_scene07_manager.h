// Episode 2, scene 07: the door, the battery and the cable puzzle. A tap on the miner opens
// the door, a tap on the battery opens the puzzle: three connectors (blue, red, yellow)
// whose input and output plugs have been shuffled on the board. With all three cables
// drawn the happy clip leads to a button; a tap on it plays the outro and the episode host
// loads the next scene. Scored.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "scene_engine/scene_manager_base.h"

class CableConnectManager;

class Ep02_Scene07_Manager : public SceneManagerBase {
 public:
  // Scene field: the puzzle overlay, hidden until 1 s after the battery tap.
  engine::Ref<engine::SceneObject> minigame;

  std::string GetSceneId() override { return "Episode02Scene07"; }
  // Mixes the world positions of the objects: n - 1 swaps of two independently drawn
  // indices (a draw may pick the same object twice, so the order can survive).
  static void ShuffleSceneObjectPositions(const std::vector<engine::SceneObject*>& objects);

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;

 private:
  std::vector<engine::Ref<CableConnectManager>> inputs;
  engine::Ref<engine::SceneObject> zibbo;
  engine::Ref<engine::SceneObject> kelo;
};
