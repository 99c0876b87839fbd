// Episode 1, scenes 05 and 06. Scene 05: three taps on the tower send out a white glow,
// larger each time; the leaves, the yellow bird and the flock answer taps; the pair of
// friends shrinks away by itself. Scene 06: three clouds dragged onto their outlines; then
// the friends jump and their group lifts into the sky.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"
#include "engine/time/routine.h"
#include "episodes/episode01/scene01.h"
#include "scene_engine/scene_manager_base.h"

class Scene05_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode01Scene05"; }
  int towerClicks() const { return towerClickCount; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;

 private:
  int towerClickCount = 0;
};

// The tower's glow: grows to desiredScale, holds keepTime seconds and shrinks back to
// startScale; the fields are read afresh at every step, so a running glow can be retargeted.
class Scene05FadeGrowth : public engine::Behaviour {
 public:
  float keepTime = 1;
  float duration = 1;
  float startScale = 0;
  float desiredScale = 10;
  // Starts one glow; ignored while one runs.
  void TriggerGrowAnimation();
  bool running() const { return isActive; }

 private:
  engine::Routine GrowAnimation();
  bool isActive = false;
};

// The pair of friends in scene 05: shrinks, blinks away to secondStepPosition and flies off
// up and to the right until it is gone. Steps are per frame.
class Scene05ZibboAndKelo : public engine::Behaviour {
 public:
  enum class Step { First = 0, WaitingForSecond = 1, Second = 2 };
  float speed = 0.01f;
  float firstStep = 0.45f;
  float secondStep = 0.05f;
  float secondStepWaitTime = 0.5f;
  engine::Vector3 secondStepPosition;
  void Update() override;

 private:
  bool isFading = false;
  Step step = Step::First;
  float secondStepTime = 0;
};

class Scene06_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode01Scene06"; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};

// A bob up and down about the start position: amplitude world units, duration radians a
// second.
class Scene06TamselSignFloat : public engine::Behaviour {
 public:
  float amplitude = 30;
  float duration = 1;
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 startPosition;
};

// The friends' final lift: a short dip of 30 units, then a rise to world y desiredY.
class Scene06ZibboAndKeloLiftUp : public engine::Behaviour {
 public:
  float desiredY = 1;
  float duration = 1;
  // Starts one lift; ignored while one runs.
  void TriggerLiftUpAnimation();
  bool running() const { return isActive; }

 private:
  engine::Routine LiftUpAnimation();
  bool isActive = false;
  float startY = 0;
};

// The squash swipe of scene 01 in this scene's set; always a downward swipe.
class Scene06SwipeAction : public Scene01SwipeAction {
 public:
  explicit Scene06SwipeAction(engine::Ref<engine::SceneObject> target)
      : Scene01SwipeAction(target, SwipeDirection::Down) {}
  const char* KindName() const override { return "Scene06SwipeAction"; }
};
