// The action demo: one station per kind of trigger and reaction that the demo episode does
// not show, each with its caption in the scene: a tap that plays an animation and a sound,
// a long press that fades out and back in, a swipe up that grows a shape (its spoken word
// shrinks it back), a timer that switches a lamp, a drag that follows, tilts and returns,
// a tap that fades a shape away and back, an animation that replays by itself, and a
// button that ends the scene outside an episode host (fade, then the home screen).
#pragma once

#include <string>

#include "scene_engine/scene_manager_base.h"

class ActionDemoScene : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "ActionDemo"; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};
