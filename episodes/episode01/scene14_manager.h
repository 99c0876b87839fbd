// Episode 1, scene 14: Zibbo tells a story, Kelowisp cries, and the child comforts him
// with three strokes. Recorded as a skipped play.
#pragma once

#include <string>

#include "scene_engine/actions/trigger_actions.h"
#include "scene_engine/scene_manager_base.h"

// A drag-move action that fires only for points more than 50 units from the drag's start.
class Scene14KeloDragMoveAction : public DragMoveAction {
 public:
  bool CheckAction(const engine::Vector2& dragStartLocation,
                   const engine::Vector2& dragMoveLocation) override;
};

class Scene14_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode01Scene14"; }
  int SwipeCount() const { return swipeCount; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;

 private:
  float lastMove = 0;
  bool bigMove = false;
  int swipeCount = 0;
};
