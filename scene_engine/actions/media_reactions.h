// Reactions that play, stop and fade the media of a scene object: sounds, frame
// animations, animator triggers, video clip states and sprite alpha. None looks at the
// source action. A delayed reaction runs as a routine on a component of its target, so
// its delay ends without effect if the target's object is destroyed or switched off.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/time/routine.h"
#include "scene_engine/actions/scene_action_base.h"

namespace engine {
class Animator;
class Behaviour;
}  // namespace engine

// The base of the reactions that act now or after a delay: the host is a component of
// the target, looked up at each execution.
class DelayedTargetReaction : public SceneReactionBase {
 public:
  void Execute(SceneActionBase* sourceAction) override;

 protected:
  DelayedTargetReaction(engine::Ref<engine::SceneObject> target, float delay)
      : target(target), delay(delay) {}
  // What happens once the delay is over (or at once for a delay <= 0).
  virtual void Perform(SceneActionBase* sourceAction) = 0;
  // The component of the target that hosts the wait; null when it lacks one.
  virtual engine::Behaviour* DelayHost() const = 0;
  // Runs before the delay starts, at every execution.
  virtual void BeforeDelay() {}

  engine::Ref<engine::SceneObject> target;
  float delay;

 private:
  static engine::Routine Delayed(std::shared_ptr<DelayedTargetReaction> self,
                                 SceneActionBase* sourceAction, float delay);
};

class PlaySoundClip : public DelayedTargetReaction {
 public:
  PlaySoundClip(engine::Ref<engine::SceneObject> target, float delay = 0)
      : DelayedTargetReaction(target, delay) {}
  bool SkipIfAlreadyPlayed = false;
  const char* KindName() const override { return "PlaySoundClip"; }

 protected:
  void Perform(SceneActionBase* sourceAction) override;
  engine::Behaviour* DelayHost() const override;
};

class StopSoundClip : public DelayedTargetReaction {
 public:
  StopSoundClip(engine::Ref<engine::SceneObject> target, float delay = 0)
      : DelayedTargetReaction(target, delay) {}
  const char* KindName() const override { return "StopSoundClip"; }

 protected:
  void Perform(SceneActionBase* sourceAction) override;
  engine::Behaviour* DelayHost() const override;
};

// Stops the target's sound whenever its SpriteAnimator starts the named animation. Works
// from construction on, whether or not its action ever fires; the animator holds one such
// hook, so the last one built for a target wins.
class StopSoundClipOnAnimation : public SceneReactionBase {
 public:
  StopSoundClipOnAnimation(engine::Ref<engine::SceneObject> target, std::string animationName);
  void Execute(SceneActionBase*) override {}
  const char* KindName() const override { return "StopSoundClipOnAnimation"; }

 private:
  engine::Ref<engine::SceneObject> target;
  std::string animationName;
};

class PlaySpriteAnimation : public DelayedTargetReaction {
 public:
  PlaySpriteAnimation(engine::Ref<engine::SceneObject> target, std::string animationName,
                      float delay = 0)
      : DelayedTargetReaction(target, delay), animationName(std::move(animationName)) {}
  bool SkipIfAlreadyPlayed = false;
  const char* KindName() const override { return "PlaySpriteAnimation"; }

 protected:
  void Perform(SceneActionBase* sourceAction) override;
  engine::Behaviour* DelayHost() const override;
  void BeforeDelay() override;

 private:
  std::string animationName;
};

// Sets an animator trigger; the animator is the target's, fetched at construction.
class PlayLegacyAnimation : public DelayedTargetReaction {
 public:
  PlayLegacyAnimation(engine::Ref<engine::SceneObject> target, std::string animationName,
                      float delay = 0);
  const char* KindName() const override { return "PlayLegacyAnimation"; }

 protected:
  void Perform(SceneActionBase* sourceAction) override;
  engine::Behaviour* DelayHost() const override;

 private:
  std::string animationName;
  engine::Ref<engine::Animator> animator;
};

// Shows the target's mesh renderer and logs that playing is not done this way: clips play
// through their states (PlayVideoClipState).
class PlayVideoClip : public DelayedTargetReaction {
 public:
  PlayVideoClip(engine::Ref<engine::SceneObject> target, float delay = 0)
      : DelayedTargetReaction(target, delay) {}
  const char* KindName() const override { return "PlayVideoClip"; }

 protected:
  void Perform(SceneActionBase* sourceAction) override;
  engine::Behaviour* DelayHost() const override;
};

class PlayVideoClipState : public DelayedTargetReaction {
 public:
  PlayVideoClipState(engine::Ref<engine::SceneObject> target, std::string stateName,
                     float delay = 0)
      : DelayedTargetReaction(target, delay), stateName(std::move(stateName)) {}
  // Kept for the scenes that set it; playing a state always starts it afresh.
  bool SkipIfAlreadyPlayed = false;
  const char* KindName() const override { return "PlayVideoClipState"; }

 protected:
  void Perform(SceneActionBase* sourceAction) override;
  engine::Behaviour* DelayHost() const override;

 private:
  std::string stateName;
};

// Stops the target's clip state machine and hides its mesh renderer.
class StopVideoClip : public DelayedTargetReaction {
 public:
  StopVideoClip(engine::Ref<engine::SceneObject> target, float delay = 0)
      : DelayedTargetReaction(target, delay) {}
  const char* KindName() const override { return "StopVideoClip"; }

 protected:
  void Perform(SceneActionBase* sourceAction) override;
  engine::Behaviour* DelayHost() const override;
};

enum class FadeMode { In = 0, Out = 1 };

// In: alpha to 0, then up by frame time / duration each frame until 0.95, then exactly 1.
// Out: down from where it is until 0.05, then exactly 0. A duration <= 0 sets the end
// value at once. The colour channels stay.
class FadeSpriteRenderer : public SceneReactionBase {
 public:
  FadeSpriteRenderer(engine::Ref<engine::SceneObject> target, FadeMode mode, float duration = 1.0f)
      : mode(mode), target(target), duration(duration) {}
  void Execute(SceneActionBase* sourceAction) override;
  const char* KindName() const override { return "FadeSpriteRenderer"; }

 private:
  FadeMode mode;
  engine::Ref<engine::SceneObject> target;
  float duration;
};

class FadeSpriteStripRenderer : public SceneReactionBase {
 public:
  FadeSpriteStripRenderer(engine::Ref<engine::SceneObject> target, FadeMode mode,
                          float duration = 1.0f)
      : mode(mode), target(target), duration(duration) {}
  void Execute(SceneActionBase* sourceAction) override;
  const char* KindName() const override { return "FadeSpriteStripRenderer"; }

 private:
  FadeMode mode;
  engine::Ref<engine::SceneObject> target;
  float duration;
};

// The fade routine of both fades over an alpha reached through `alpha`; public for the
// scene behaviours that fade the same way.
engine::Routine FadeAlpha(std::function<float*()> alpha, FadeMode mode, float duration);
