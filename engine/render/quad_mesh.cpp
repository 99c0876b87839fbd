/*
 * Builds a new quad mesh of the given size on Awake and puts it in the object's MeshFilter, adding
 * a filter if there is none and replacing the mesh of an existing one.
 */
#include "engine/render/quad_mesh.h"

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace engine {

void QuadMesh::Awake() {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter) filter = sceneObject().AddComponent<MeshFilter>();
  auto mesh = std::make_shared<Mesh>();
  mesh->name = sceneObject().name + " (quad)";
  // Half sizes centre the quad on the object's origin.
  const float w = size.x / 2, h = size.y / 2;
  mesh->vertices = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  filter->sharedMesh = mesh;
}

}  // namespace engine
