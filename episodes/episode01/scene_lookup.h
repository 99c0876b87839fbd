// Small helpers shared by the episode-1 scene managers: finding a scene object by name
// (first under the manager's own template, then anywhere), building action lists, and
// the flag settings every registration table repeats.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "scene_engine/actions/scene_action_base.h"

namespace episode01 {

// The first active object of that name below `root` (depth first, sibling order), else
// the first active one anywhere; none with one error line naming the scene.
engine::SceneObject* FindNamed(const engine::SceneObject& root, const std::string& name,
                               const std::string& sceneId);
// The same without the error line, for objects a scene may lack.
engine::SceneObject* FindNamedOptional(const engine::SceneObject& root, const std::string& name);

// Sets the flags of a freshly built action and returns it.
template <class A>
std::shared_ptr<A> Configure(std::shared_ptr<A> action, std::string name, bool oneTime,
                             bool active = true, bool mainAction = false) {
  if (!name.empty()) action->SetName(std::move(name));
  action->SetIsOneTime(oneTime);
  action->SetIsMainAction(mainAction);
  action->SetIsActive(active);
  return action;
}

// A hint on `target` after `waitTime` seconds.
std::shared_ptr<AidConfiguration> Hint(engine::SceneObject* target, int waitTime,
                                       bool autoDisable = true, bool appendToTarget = false);

// 3D distance between two objects' world positions; infinity when either is gone.
float Distance3D(const engine::Ref<engine::SceneObject>& a,
                 const engine::Ref<engine::SceneObject>& b);

}  // namespace episode01

class ChildPerformanceSettings;
namespace episode01 {
// Fills the four tables: the defaults, and an age-2 entry where one is given (negative =
// none, the age takes the default).
void FillTables(ChildPerformanceSettings& settings, float interactivity, float recognition,
                float minDuration, float maxDuration, int interactivity2 = -1,
                int recognition2 = -1, int minDuration2 = -1, int maxDuration2 = -1);
// Runs the letterbox bands' animation at once, outside any action.
void BandsNow(bool enter);
}  // namespace episode01
