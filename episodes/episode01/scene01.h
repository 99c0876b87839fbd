// Episode 1, scene 01: Zibbo sleeps beside Kelowisp. Taps replay Zibbo's dream and squash
// Kelowisp, a finger sliding down on Kelowisp squashes him with the slide, and a downward
// swipe on him (or saying either name) wakes both friends and ends the scene.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "scene_engine/scene_manager_base.h"

namespace engine {
class Transform;
}

class Scene01_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode01Scene01"; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};

// A downward swipe that squashes its target while the finger still moves: the deeper the
// slide (a tenth of the screen height for the whole squash), the flatter the target; the
// end of any swipe that began on it springs it back to (1, 1, 1).
class Scene01SwipeAction : public SwipeAction {
 public:
  Scene01SwipeAction(engine::Ref<engine::SceneObject> target, SwipeDirection direction)
      : SwipeAction(target, direction) {}
  bool CheckAction(const engine::Vector2& swipeStartPosition,
                   const engine::Vector2& swipeEndPosition, bool swipeEnded) override;
  const char* KindName() const override { return "Scene01SwipeAction"; }

 protected:
  using Squash = ComponentLambda<engine::Transform, engine::Vector3>;
  Squash* stretchKelowisp = nullptr;
};

// Lets Kelowisp grow back after a squash: each frame a tenth of the way toward 1.05 times
// the target scale, until it reaches the target; then it switches itself off.
class Scene01KeloTapStretch : public engine::Behaviour {
 public:
  float targetScale = 1;
  void Update() override;
};
