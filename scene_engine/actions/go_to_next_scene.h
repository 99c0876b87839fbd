// GoToNextScene: ends an episode scene once its goal is reached. Fades the targets' sprite
// strips out in ten steps 0.1 s apart, records the scene's scores and asks the episode
// host for the next scene; without a host it loads the named scene instead.
// PlayEndSceneSoundClip: the end-of-scene chime.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/time/routine.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/scene_action_base.h"

class GoToNextScene : public SceneReactionBase {
 public:
  using Targets = std::vector<engine::Ref<engine::SceneObject>>;
  // The provider is asked once, at the first execution.
  explicit GoToNextScene(std::function<Targets()> fadeTargetsProvider,
                         std::string nextLevelName = "");
  GoToNextScene(std::string nextLevelName, Targets fadeTargets);
  explicit GoToNextScene(Targets fadeTargets)
      : GoToNextScene(std::string(), std::move(fadeTargets)) {}
  void Execute(SceneActionBase* sourceAction) override;
  const char* KindName() const override { return "GoToNextScene"; }

 private:
  static engine::Routine Fade(std::shared_ptr<GoToNextScene> self);
  void EndScene();

  std::function<Targets()> fadeTargetsProvider;
  std::optional<Targets> fadeTargets;
  float currentAlpha = 1;
  std::string nextLevelName;
};

// Plays the episode host's chime, else the first sound object named "EndSceneChime"; the
// target is fixed when the reaction is built.
class PlayEndSceneSoundClip : public PlaySoundClip {
 public:
  explicit PlayEndSceneSoundClip(float delay = 0);
  const char* KindName() const override { return "PlayEndSceneSoundClip"; }
};
