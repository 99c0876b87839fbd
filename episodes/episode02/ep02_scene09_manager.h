// Episode 2, scene 09, the last: a tap on Zibbo plays his balloon clip, then the miner can be
// tapped; his clip leads into the drag stage, where the mudguard and the two wheels of the
// three-wheeler go onto their marks in any order. With all three in place the completed
// vehicle, its arrival and the final exit play in a chain, and 8 s later the episode's last
// scene ends. Scored.
#pragma once

#include <string>

#include "scene_engine/scene_manager_base.h"

class Ep02_Scene09_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode02Scene09"; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};
