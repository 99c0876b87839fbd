// The three scenes of the demo episode, each the manager of one scene package's template:
// tap the target (with a hint after a few seconds; the friend may be tapped any number of
// times), drag the block into its slot, and swipe the cloud to the right or say its word.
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

class DemoSwipeScene : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "DemoEpisodeScene03"; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};
