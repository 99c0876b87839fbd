#include "engine/runtime/register_engine_types.h"

#include "engine/core/behaviour.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
  registry.Enum<Camera::ClearFlags>(
      "CameraClearFlags", {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});
  registry.Component<Camera, Behaviour>("Camera")
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
