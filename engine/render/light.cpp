/*
 * Folds the enabled lights into one SceneLighting per call: the constructor tracks each light
 * under one shared list id, and Current walks that list.
 */
#include "engine/render/light.h"

#include "engine/core/stage.h"
#include "engine/core/transform.h"

namespace engine {

int Light::EnabledListId() {
  static const int id = Stage::NewEnabledList();
  return id;
}

Light::Light() {
  TrackWhileEnabled(EnabledListId());
}

SceneLighting Light::Current() {
  SceneLighting lighting;
  bool haveDirectional = false;
  for (Behaviour* b : Stage::Current().EnabledList(EnabledListId())) {
    if (!b->isActiveAndEnabled()) continue;
    const auto& light = static_cast<const Light&>(*b);
    Color c = light.color * light.intensity;
    if (light.type == LightType::Ambient) {
      // Only r, g and b add up, so alpha stays 1. Nothing is clamped: two ambients of 0.6 give
      // 1.2.
      lighting.ambient.r += c.r;
      lighting.ambient.g += c.g;
      lighting.ambient.b += c.b;
    } else if (!haveDirectional) {
      haveDirectional = true;
      lighting.direction = (light.transform().rotation() * Vector3::forward()).normalized();
      lighting.color = Color(c.r, c.g, c.b, 1);
    }
  }
  return lighting;
}

}  // namespace engine
