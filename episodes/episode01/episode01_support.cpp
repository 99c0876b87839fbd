#include "episodes/episode01/episode01_support.h"

#include "engine/core/log.h"

namespace episode01 {
namespace {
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
  if (!found)
    engine::Log::Error("The scene \"" + scene.sceneObject().name + "\" has no object \"" +
                           name + "\".",
                       &scene);
  return found;
}

}  // namespace episode01
