// Episode 2, scene 04: three boards to lay onto their outlines. A board dropped near its
// outline snaps and the "LoopGood" clip plays; one dropped elsewhere glides back to where it
// lay and "LoopBad" plays. With all three in place the happy clip and the outro play, the
// boards fade, the outlines vanish, and 6.5 s later the episode host loads the next scene.
// Scored.
#pragma once

#include <string>

#include "scene_engine/scene_manager_base.h"

class Ep02_Scene04_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode02Scene04"; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};
