// Episode 1, scene 12: after a short view, the green bird flies in and the child drags it
// onto its outline; it flies off to the left.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/time/routine.h"
#include "scene_engine/scene_manager_base.h"

class Scene12_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode01Scene12"; }

  // The part containers; p2 inactive at start.
  engine::Ref<engine::SceneObject> p1, p2;

  void RegisterActionsP1();
  void RegisterActionsP2();
  // Per frame, not per second: (-10, -5) while x > 64, and (-10, 0) while x > -1300.
  static engine::Routine EnterInScene(engine::Ref<engine::SceneObject> bird);
  static engine::Routine MoveLeft(engine::Ref<engine::SceneObject> bird);

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override { RegisterActionsP1(); }
};
