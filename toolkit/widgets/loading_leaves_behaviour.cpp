/*
 * Swaps the leaves below this object for a new copy and later tells them to leave; both steps run
 * as routines started here.
 */
#include "toolkit/widgets/loading_leaves_behaviour.h"

#include "engine/core/instantiate.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "toolkit/widgets/leaf_movement.h"

void LoadingLeavesBehaviour::StartSpawning(bool invertValue) {
  // Stored first, because StartSpawn reads it to pick the template.
  invert = invertValue;
  StartRoutine(StartSpawn());
}

void LoadingLeavesBehaviour::StopSpawning() {
  StartRoutine(StopSpawn());
}

engine::Routine LoadingLeavesBehaviour::StartSpawn() {
  for (auto& child : sceneObject().children()) engine::Destroy(child.get());
  engine::SceneObject* instance =
      engine::Instantiate(invert ? leavesExit : leaves, &transform(), /*keepWorld=*/true);
  // Each leaf needs its direction before BeginSweepIn, which computes endPosition from it.
  if (instance)
    for (LeafMovement* leaf : instance->GetComponentsInChildren<LeafMovement>(true))
      leaf->invert = invert;
  co_await engine::NextFrame();
}

engine::Routine LoadingLeavesBehaviour::StopSpawn() {
  for (LeafMovement* leaf : sceneObject().GetComponentsInChildren<LeafMovement>(true))
    leaf->EndAnimation();
  co_await engine::NextFrame();
}
