// Episode 1, scene 11: after a view of the machine, tap the three ampoules in the order
// blue, red, yellow; a wrong order turns the alarm red and starts a new attempt.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "scene_engine/scene_manager_base.h"

class Scene11_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode01Scene11"; }

  // The part containers; p2 and p3 inactive at start.
  engine::Ref<engine::SceneObject> p1, p2, p3;

  void RegisterActionsP1();
  void RegisterActionsP2();
  void RegisterActionsP3();

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;

 private:
  using Ampoules = std::vector<engine::Ref<engine::SceneObject>>;
  std::shared_ptr<Ampoules> requestedOrder;
  std::shared_ptr<Ampoules> tappedOrder;
};
