// Episode 1, scene 07: four taps pop the cloud one stage at a time; then the friends fall
// out of the picture.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/time/routine.h"
#include "scene_engine/scene_manager_base.h"

class Scene07_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode01Scene07"; }
  // The cloud animation for the stages done so far.
  std::string GetCloudName() const;
  int CloudTapCount() const { return cloudTapCount; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;

 private:
  // Both characters drop 30 units a frame until Zibbo is at y -700 or lower.
  static engine::Routine FallDown(engine::Ref<engine::SceneObject> zibbo,
                                  engine::Ref<engine::SceneObject> kelowisp);
  int cloudTapCount = 0;
};
