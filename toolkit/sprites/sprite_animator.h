// SpriteAnimator: plays named frame animations on the SpriteStripRenderer of its object by
// stepping the renderer's spriteIndex at `fps` in the physics step, so it freezes while
// game time stands still and pauses while the renderer is disabled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "toolkit/sprites/animation_info.h"

class SpriteStripRenderer;

class SpriteAnimator : public engine::Behaviour {
 public:
  // Frames per second; 0 or less stops the animator with an error log.
  int fps = 25;
  bool play = true;
  std::vector<AnimationInfo> animations;
  int defaultAnimationIndex = 0;
  // Invoked whenever an animation starts. A single callback: assigning replaces it.
  std::function<void()> AnimationChanged;

  int repetitionCounter = 0;
  int currentFrame = 0;
  float currentCounter = 0;
  engine::Ref<SpriteStripRenderer> spriteRenderer;

  // Starts the first animation of that name. With skipIfAlreadyPlayed, an animation of that
  // name that is already current goes on unchanged.
  void PlayAnimation(const std::string& animationName, bool skipIfAlreadyPlayed);
  // Starts the record. A record of `animations` is played in place, so later edits of it
  // reach the animator.
  void PlayAnimation(const AnimationInfo& animation);
  // The animation being played, or none.
  AnimationInfo* currentAnimation();
  // "" before any animation has started.
  std::string CurrentAnimationName();

  void Start() override;
  void FixedUpdate() override;
  // One physics step of `delta` seconds (what FixedUpdate runs with the engine's step).
  void Step(float delta);

 private:
  // Index into `animations`, or kOwnRecord for a record played from outside the list.
  static constexpr int kNone = -1;
  static constexpr int kOwnRecord = -2;
  int currentIndex_ = kNone;
  AnimationInfo ownRecord_;
};
