// Small components the scene descriptions place on the objects of episode scenes, hosts
// and minigames: a two-state indicator, a reminder to pan, a randomly timed animation
// replay and two fades. Times are seconds of game time.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/routine.h"

namespace engine {
class Animator;
}
class SpriteAnimator;

// Shows its child sprite "Full" exactly when full.
class Indicator : public engine::Behaviour {
 public:
  bool isFull = false;
  void SetIsFull(bool value);
  void Start() override;

 private:
  engine::Ref<engine::SpriteRenderer> fullSprite;
};

// Sends "Show" at start and again after every `secondsToPan` seconds in which MainScene
// did not move sideways.
class AlertPanIndicator : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> MainScene;
  float secondsToPan = 10;
  void Start() override;
  void Update() override;

 private:
  float lastTimePan = 0;
  float initialPosition = 0;
  engine::Ref<engine::Animator> _animator;
};

// Replays the animator's first animation after a whole number of seconds drawn from
// minTime (included) to maxTime (excluded), forever.
class AnimationTimeOut : public engine::Behaviour {
 public:
  int minTime = 1;
  int maxTime = 2;
  engine::Ref<SpriteAnimator> spriteAnim;
  void Start() override;

 private:
  engine::Routine Replay();
};

// Starts at alpha 0.8 on its second frame and fades to nothing over fadeTime, then removes
// its object.
class FadeOut : public engine::Behaviour {
 public:
  float fadeTime = 0.5f;
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float fadeStartTime = 0;
};

// Fades its object's sprite strip in or out over one second; started by the messages
// "FadeIn" and "FadeOut".
class FadePg : public engine::Behaviour {
 public:
  void FadeIn();
  void FadeOut();

 private:
  engine::Routine Fade(bool in);
};
