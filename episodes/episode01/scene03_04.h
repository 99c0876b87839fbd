// Episode 1, scenes 03 and 04. Scene 03: a tap on Zibbo shows his thought balloon, a tap
// on the balloon ends the scene. Scene 04, part 1: Kelowisp licks the stain three times,
// each lick shrinking it by a quarter. Scene 04, part 2: taps make Zibbo and Kelowisp ride
// right while the landscape scrolls; after 450 units they ride off.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"
#include "engine/time/routine.h"
#include "scene_engine/scene_manager_base.h"

class Scene03_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode01Scene03"; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;
};

class Scene04p1_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode01Scene04P1"; }
  int licks() const { return lickCount; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;

 private:
  int lickCount = 0;
};

class Scene04p2_Manager : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "Episode01Scene04P2"; }
  float advance() const { return xAdvance; }
  bool riding() const { return isAdvancing; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) override;
  void RegisterActions() override;

 private:
  engine::Routine Advancing(engine::Ref<engine::SceneObject> pair);
  engine::Routine GoAway(engine::Ref<engine::SceneObject> pair);
  engine::Vector3 RidingPosition() const;
  engine::Vector3 WalkingPosition() const;

  // The riding pose sits this far from the walking pose.
  engine::Vector3 offset{-57, -44, 0};
  engine::Vector3 startPosition;
  float xAdvance = 0;
  float lastTapTime = 0;  // 0: no tap waits for the dismount test
  bool isAdvancing = false;
  bool exit = false;
};

// A background layer that scrolls left by a fixed step per frame, copies itself once (at
// startX) when it passes recreateX and destroys itself when it passes destroyX.
class Scene04p2Parallax : public engine::Behaviour {
 public:
  float destroyX = -200;
  float recreateX = -200;
  float startX = -200;
  float speed = 1;
  void Update() override;

 private:
  bool recreationDone = false;
};
