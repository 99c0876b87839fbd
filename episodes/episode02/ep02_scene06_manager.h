// Episode 2, scene 06: the matching key. A tap on the miner plays the clip with the keys; a
// tap on the keys opens an overlay with three coloured keys and one dashed outline whose
// colour is drawn at random. The key of that colour dragged onto the outline snaps and ends
// the scene: happy clip, outro, the door opening, then the next scene. Other keys go back.
// Scored.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "scene_engine/scene_manager_base.h"

class Ep02_Scene06_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode02Scene06"; }

  // The overlay with the keys, the outlines and the pointing hand.
  engine::Ref<engine::SceneObject> minigame;

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};
