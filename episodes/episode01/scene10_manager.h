// Episode 1, scene 10: drag the blue and the red ampoule into their places in the wide
// room; Kelowisp shows an x-ray of himself when tapped.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/time/routine.h"
#include "scene_engine/scene_manager_base.h"

class Scene10_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode01Scene10"; }

  // The happy ending picture, inactive at start.
  engine::Ref<engine::SceneObject> happyEnding;

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;

 private:
  // Draws the overlay's frames 14 and 0 once out of view during the first two seconds.
  static engine::Routine XRayFix(engine::Ref<engine::SceneObject> kelowispXRays);
  void RegisterAmpoule(const std::string& prefix, engine::SceneObject* ampoule,
                       engine::SceneObject* target, float minimumDist);
};
