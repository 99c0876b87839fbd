// Episode 1, scene 13: drag the tall picture down until the prism can be tapped; a white
// flash; then paint the hidden picture into view.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "scene_engine/scene_manager_base.h"

class Scene13_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode01Scene13"; }

  // The part containers; p2 inactive at start.
  engine::Ref<engine::SceneObject> p1, p2;

  void RegisterActionsP1();
  void RegisterActionsP2();

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override { RegisterActionsP1(); }
};
