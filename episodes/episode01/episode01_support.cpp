/*
 * Looks up scene objects by name below a scene manager's transform and logs what is missing, so
 * that callers need not report it themselves.
 */
#include "episodes/episode01/episode01_support.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace episode01 {
namespace {
// Tests each child before descending into it, so a match higher on a branch wins over one beneath
// it. The starting transform itself is not tested.
engine::SceneObject* Search(const engine::Transform& t, const std::string& name) {
  for (int i = 0; i < t.childCount(); ++i) {
    engine::Transform* child = t.GetChild(i);
    if (child->sceneObject().name == name) return &child->sceneObject();
    if (engine::SceneObject* found = Search(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

engine::SceneObject* FindInScene(const SceneManagerBase& scene, const std::string& name) {
  engine::SceneObject* found = Search(scene.transform(), name);
  // A sound source without its clip stays silent; the scene plays on.
  if (auto* source = found ? found->GetComponent<engine::AudioSource>() : nullptr; source && !source->clip)
    engine::Log::Warning("The object \"" + name + "\" of scene \"" + scene.sceneObject().name +
                             "\" has a sound source without a sound.",
                         &scene);
  // Null still goes back to the caller after the error, so the result must be checked before use.
  if (!found)
    engine::Log::Error("The scene \"" + scene.sceneObject().name + "\" has no object \"" +
                           name + "\".",
                       &scene);
  return found;
}

}  // namespace episode01
