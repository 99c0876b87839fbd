// The three scenes of the demo episode, each the manager of one scene package's template:
// tap the target (with a hint after a few seconds; the friend may be tapped any number of
// times), drag the block into its slot, and wipe the fog off the picture, which the cloud
// also blows away when it is swiped to the right or its word is said.
// Each ends through the scene-ending reaction and records its scores.
#pragma once

#include <string>

#include "scene_engine/scene_manager_base.h"

class DemoTapScene : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "DemoEpisodeScene01"; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};

class DemoDragScene : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "DemoEpisodeScene02"; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};

class DemoPaintScene : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "DemoEpisodeScene03"; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};
