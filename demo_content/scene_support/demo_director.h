// DemoDirector: the InteractionDemo's timeline, on real seconds since the scene started:
// sends the loading leaves over the screen at coverAt and away at uncoverAt.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

class LoadingLeavesBehaviourUI;

class DemoDirector : public engine::Behaviour {
 public:
  engine::Ref<LoadingLeavesBehaviourUI> leaves;
  float coverAt = 6;
  float uncoverAt = 8;

  void Start() override;

 private:
  engine::Routine Run();
};
