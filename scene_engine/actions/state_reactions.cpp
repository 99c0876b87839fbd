/*
 * Switches other actions on or off, or runs a plain callable after a wait on a host component.
 */
#include "scene_engine/actions/state_reactions.h"

#include "engine/time/routine.h"

void ChangeActionState::Execute(SceneActionBase* sourceAction) {
  for (const ActionProvider& provide : actions) {
    std::shared_ptr<SceneActionBase> target = provide ? provide() : nullptr;
    if (!target) {
      // One missing action is logged and the remaining providers still run.
      ReportSkipped(sourceAction, "a provider gave no action");
      continue;
    }
    target->SetIsActive(setActive);
  }
}

void SimpleDelayedLambda::Execute(SceneActionBase* sourceAction) {
  engine::Behaviour* host = delayProxy.get();
  if (!host) {
    ReportSkipped(sourceAction, "its delay host is gone");
    return;
  }
  host->StartRoutine(DelayedAction(action, delay));
}

// Static, with its own copy of the callable, so a pending call does not depend on the reaction
// staying alive.
engine::Routine SimpleDelayedLambda::DelayedAction(std::function<void()> action, float delay) {
  co_await engine::Seconds(delay);
  if (action) action();
}
