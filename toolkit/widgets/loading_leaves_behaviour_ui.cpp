/*
 * Replaces the leaves below this object with a new copy, and after a short wait tells the leaves
 * found there to go. The direction passes from StartSpawning through invert to the copy's scale
 * and to each leaf.
 */
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"

#include "engine/core/instantiate.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "toolkit/widgets/leaf_movement_ui.h"

void LoadingLeavesBehaviourUI::StartSpawning(bool invertValue) {
  invert = invertValue;
  StartRoutine(StartSpawn());
}

void LoadingLeavesBehaviourUI::StopSpawning() {
  StartRoutine(DelayedStopSpawn());
}

engine::Routine LoadingLeavesBehaviourUI::StartSpawn() {
  for (auto& child : sceneObject().children()) engine::Destroy(child.get());
  engine::SceneObject* instance = engine::Instantiate(leaves, &transform(), /*keepWorld=*/false);
  if (instance) {
    if (invert) {
      // Negating x mirrors the whole cover; the leaves' own invert below turns their motion.
      engine::Vector3 scale = instance->transform().localScale();
      scale.x = -scale.x;
      instance->transform().SetLocalScale(scale);
    }
    for (LeafMovementUI* leaf : instance->GetComponentsInChildren<LeafMovementUI>(true))
      leaf->invert = invert;
  }
  co_await engine::NextFrame();
}

engine::Routine LoadingLeavesBehaviourUI::DelayedStopSpawn() {
  // Real seconds, so the wait also ends while scaled time stands still.
  co_await engine::RealSeconds(kStopDelay);
  for (LeafMovementUI* leaf : sceneObject().GetComponentsInChildren<LeafMovementUI>(true)) {
    // Leaves of a cover replaced meanwhile are already on their way out of the scene.
    if (!leaf->sceneObject().IsAlive() || leaf->IsDestroying()) continue;
    leaf->EndAnimation();
  }
  co_await engine::NextFrame();
}

engine::Routine LoadingLeavesBehaviourUI::DelayedTestEndSpawn() {
  // At normal time scale the leaves start out after about 5.25 s, as StopSpawning adds its own
  // delay.
  co_await engine::Seconds(5);
  StopSpawning();
}
