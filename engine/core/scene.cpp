#include "engine/core/scene.h"

#include "engine/core/scene_object.h"

namespace engine {

Scene::Scene(std::string sceneName, Kind sceneKind)
    : name(std::move(sceneName)), kind_(sceneKind) {}

Scene::~Scene() = default;

}  // namespace engine
