// Episode 2, scene 01: the film opening. Three clips play back to back on "MovieRenderer",
// the bands come in, and 13 s after the start the episode host takes over. Recorded as
// skipped. The test variant plays three coloured clips, restarts the second on a tap of
// "TapTarget", is scored and never ends by itself.
#pragma once

#include <string>

#include "scene_engine/scene_manager_base.h"

class Ep02_Scene01_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode02Scene01"; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};

class Ep02_Scene01_Manager_Test : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode02Scene01"; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};
