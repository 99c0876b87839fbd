// Episode 2, scene 05: feeding Pennoth. After the intro clip six things can be dragged:
// Pennoth's food and five decoys. A decoy dropped anywhere glides back while a red light
// comes on with its buzzer; the food dropped away from Pennoth glides back silently; the
// food dropped near Pennoth ends the scene with the outro clip, and 3 s later the episode
// host loads the next scene. Scored.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "scene_engine/scene_manager_base.h"

class Ep02_Scene05_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode02Scene05"; }

  // The puzzle's things, shown from 3 s until just after the success.
  engine::Ref<engine::SceneObject> minigame;

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};
