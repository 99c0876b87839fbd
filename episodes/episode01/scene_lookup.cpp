/*
 * Gives the episode's scene managers shared helpers for name lookup, tap hints, distances,
 * performance tables and cinema bands. A lookup tries the objects below the given root first and
 * then the engine's own search by name. It yields null when both fail, so callers have to cope
 * with null.
 */
#include "episodes/episode01/scene_lookup.h"

#include <limits>

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace episode01 {
namespace {
// Searches depth first: a child's whole subtree comes before its next sibling, which decides the
// match when a name occurs twice. An inactive child is skipped with everything under it, and the
// name of the starting object itself is not tested.
engine::SceneObject* Below(const engine::Transform& t, const std::string& name) {
  for (int i = 0; i < t.childCount(); ++i) {
    engine::Transform* child = t.GetChild(i);
    engine::SceneObject& o = child->sceneObject();
    if (!o.activeInHierarchy()) continue;
    if (o.name == name) return &o;
    if (engine::SceneObject* found = Below(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

engine::SceneObject* FindNamedOptional(const engine::SceneObject& root, const std::string& name) {
  if (engine::SceneObject* found = Below(root.transform(), name)) return found;
  return engine::SceneObject::Find(name);
}

engine::SceneObject* FindNamed(const engine::SceneObject& root, const std::string& name,
                               const std::string& sceneId) {
  engine::SceneObject* found = FindNamedOptional(root, name);
  if (!found) engine::Log::Error(sceneId + ": no active scene object named \"" + name + "\"");
  return found;
}

std::shared_ptr<AidConfiguration> Hint(engine::SceneObject* target, int waitTime,
                                       bool autoDisable, bool appendToTarget) {
  auto aid = std::make_shared<AidConfiguration>(target, waitTime, autoDisable);
  aid->SetAppendToTarget(appendToTarget);
  return aid;
}

float Distance3D(const engine::Ref<engine::SceneObject>& a,
                 const engine::Ref<engine::SceneObject>& b) {
  // Infinity fails a test for being near enough, so a missing object cannot count as having
  // arrived.
  if (!a || !b) return std::numeric_limits<float>::infinity();
  return (a->transform().position() - b->transform().position()).magnitude();
}

}  // namespace episode01

#include "frame/profiles/child_performance_settings.h"
#include "scene_engine/actions/cinema_bands.h"

namespace episode01 {
void FillTables(ChildPerformanceSettings& s, float interactivity, float recognition,
                float minDuration, float maxDuration, int interactivity2, int recognition2,
                int minDuration2, int maxDuration2) {
  s.InteractivityBonus.SetDefaultValue(interactivity);
  s.RecognitionBonus.SetDefaultValue(recognition);
  s.CoordinationMinDuration.SetDefaultValue(minDuration);
  s.CoordinationMaxDuration.SetDefaultValue(maxDuration);
  // A negative value adds no entry for index 2, while zero does. Given 2 and -1, interactivity
  // gets an entry and recognition does not.
  if (interactivity2 >= 0) s.InteractivityBonus.MapIndex(2, interactivity2);
  if (recognition2 >= 0) s.RecognitionBonus.MapIndex(2, recognition2);
  if (minDuration2 >= 0) s.CoordinationMinDuration.MapIndex(2, minDuration2);
  if (maxDuration2 >= 0) s.CoordinationMaxDuration.MapIndex(2, maxDuration2);
}

void BandsNow(bool enter) {
  auto bands = std::make_shared<ManageCinemaBands>(enter ? CinemaBandsAnimation::Enter
                                                         : CinemaBandsAnimation::Exit);
  // Executes the reaction at once instead of registering it, so the bands do not wait for an
  // action to fire.
  bands->Execute(nullptr);
}
}  // namespace episode01
