// Episode 1, scene 09: pan the wide room, find the gear (at one of three random places)
// and drag it into its slot.
#pragma once

#include <array>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector3.h"
#include "scene_engine/scene_manager_base.h"

class Scene09_Manager : public SceneManagerBase {
 public:
  Scene09_Manager();
  std::string GetSceneId() override { return "Episode01Scene09"; }

  // The happy ending picture, inactive at start.
  engine::Ref<engine::SceneObject> happyEnding;
  const std::array<engine::Vector3, 3>& GearRandomPositions() const { return gearRandomPositions; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;

 private:
  std::array<engine::Vector3, 3> gearRandomPositions;
};
