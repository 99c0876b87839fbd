// LoadingLeavesBehaviourUI: the cover of leaves that sweeps over the screen while a scene
// or content loads. StartSpawning before the load, StopSpawning after it.
#pragma once

#include <memory>

#include "engine/assets/template.h"
#include "engine/core/behaviour.h"
#include "engine/time/routine.h"

class LoadingLeavesBehaviourUI : public engine::Behaviour {
 public:
  // The leaf cover; each leaf carries a LeafMovementUI.
  std::shared_ptr<engine::Template> leaves;
  bool invert = false;

  // Replaces whatever is below the cover by a fresh copy of `leaves` (mirrored when
  // invert) whose leaves sweep in and hover until stopped.
  void StartSpawning(bool invert);
  // 0.25 s of real time later, sends every leaf below the cover out; they destroy
  // themselves. A StartSpawning meanwhile does not cancel it: the new leaves go out.
  void StopSpawning();

  // The routines behind the two calls; they may be started on the cover directly.
  engine::Routine StartSpawn();
  engine::Routine DelayedStopSpawn();
  engine::Routine DelayedTestEndSpawn();

  static constexpr float kStopDelay = 0.25f;
};
