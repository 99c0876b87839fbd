// Episode 1, scene 08: wiping the fogged window, then three timed close-up parts.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "scene_engine/scene_manager_base.h"

class Scene08_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode01Scene08"; }

  // The part containers; all but p1 inactive at start.
  engine::Ref<engine::SceneObject> p1, p2, p3, p4;

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override { RegisterActionsP1(); }

 public:
  void RegisterActionsP1();
  void RegisterActionsP2();
  void RegisterActionsP3();
  void RegisterActionsP4();

 private:
  // The reactions of a "LoadPartN" action: empty the registry, show the next part, destroy
  // the current one, register the next part.
  std::vector<std::shared_ptr<SceneReactionBase>> SwitchPart(
      engine::Ref<engine::SceneObject> current, engine::Ref<engine::SceneObject> next,
      void (Scene08_Manager::*registerNext)());
};
