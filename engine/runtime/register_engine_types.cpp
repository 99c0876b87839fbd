/*
 * Fills a TypeRegistry with the names by which components, their fields and their enum values are
 * known as data. A component entry ties a string to a C++ class, with its base class where one is
 * given, and chained Field calls tie further strings to pointers to members. Enum entries pair
 * value names with numbers and stand ahead of the component they belong to, as Renderer stands
 * ahead of the classes that name it as their base. A single call makes these entries in order and
 * ends with the physics types.
 */
#include "engine/runtime/register_engine_types.h"

#include "engine/core/behaviour.h"
#include "engine/core/type_registry.h"
#include "engine/physics/register_physics_types.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/quad_mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_mesh.h"

namespace engine {

// The strings are independent of the C++ names: renaming a member stops the build here until its
// pointer is changed, while a changed or mistyped string still compiles and registers a different
// name.
void RegisterEngineTypes(TypeRegistry& registry) {
  // The numbers start at 1, so 0 has no name in this table.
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
  // sortingOrder is registered once, on the base; the four components below that name Renderer as
  // their base do not list it again.
  registry.Component<Renderer, Behaviour>("Renderer")
      .Field("sortingOrder", &Renderer::sortingOrder);
  registry.Component<SpriteRenderer, Renderer>("SpriteRenderer")
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("billboard", &SpriteRenderer::billboard);
  // No base class is named here, unlike for the other components in this function.
  registry.Component<MeshFilter>("MeshFilter").Field("sharedMesh", &MeshFilter::sharedMesh);
  registry.Component<MeshRenderer, Renderer>("MeshRenderer")
      .Field("sharedMaterial", &MeshRenderer::sharedMaterial);
  registry.Component<QuadMesh, Behaviour>("QuadMesh").Field("size", &QuadMesh::size);
  // The numbers run row by row, three to a row: row * 3 + column, so MiddleRight is 1 * 3 + 2 = 5.
  // A new order must keep names and numbers in step with the enum.
  registry.Enum<TextMeshAnchor>("TextMeshAnchor", {{"UpperLeft", 0},
                                                   {"UpperCenter", 1},
                                                   {"UpperRight", 2},
                                                   {"MiddleLeft", 3},
                                                   {"MiddleCenter", 4},
                                                   {"MiddleRight", 5},
                                                   {"LowerLeft", 6},
                                                   {"LowerCenter", 7},
                                                   {"LowerRight", 8}});
  registry.Component<TextMesh, Behaviour>("TextMesh")
      .Field("text", &TextMesh::text)
      .Field("font", &TextMesh::font)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("anchor", &TextMesh::anchor)
      .Field("color", &TextMesh::color);
  // As with the camera's clear flags, 0 has no name here.
  registry.Enum<Light::LightType>("LightType", {{"Directional", 1}, {"Ambient", 2}});
  // "type" names the component in scene files, so the light's own type is "lightType".
  registry.Component<Light, Behaviour>("Light")
      .Field("lightType", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity);
  registry.Component<LineRenderer, Renderer>("LineRenderer")
      .Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace);
  // Here 0 is a named value, so a zero shape reads as Cone.
  registry.Enum<ParticleSystem::ShapeType>("ParticleSystemShapeType", {{"Cone", 0}, {"Circle", 1}});
  registry.Component<ParticleSystem, Renderer>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("worldUnitsPerMetre", &ParticleSystem::worldUnitsPerMetre)
      .Field("billboard", &ParticleSystem::billboard)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("shape", &ParticleSystem::shape)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("randomSeed", &ParticleSystem::randomSeed);
  // The physics types go into the same registry, so callers need only this one function.
  RegisterPhysicsTypes(registry);
}

}  // namespace engine
