/*
 * Runs a two-step timeline as a routine, looking the cover up again after each wait.
 */
#include "demo_content/scene_support/demo_director.h"

#include "toolkit/widgets/loading_leaves_behaviour_ui.h"

void DemoDirector::Start() {
  StartRoutine(Run());
}

engine::Routine DemoDirector::Run() {
  co_await engine::RealSeconds(coverAt);
  if (LoadingLeavesBehaviourUI* cover = leaves.get()) cover->StartSpawning(false);
  // Both times count from the start, so by default this waits 8 - 6 = 2 seconds.
  co_await engine::RealSeconds(uncoverAt - coverAt);
  if (LoadingLeavesBehaviourUI* cover = leaves.get()) cover->StopSpawning();
}
