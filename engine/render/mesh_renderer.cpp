#include "engine/render/mesh_renderer.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"

namespace engine {

bool MeshRenderer::AppendGeometry(RenderGeometry& out) const {
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return false;
  const Mesh& mesh = *filter->sharedMesh;
  if (mesh.vertices.empty() || mesh.triangles.empty()) return false;
  std::string reason;
  if (!mesh.IsValid(&reason)) {
    if (reportedMesh_ != &mesh)
      Log::Error("The mesh " + mesh.name + " is not drawn: " + reason, this);
    reportedMesh_ = &mesh;
    return false;
  }
  Matrix4x4 toWorld = transform().localToWorldMatrix();
  auto base = static_cast<uint32_t>(out.positions.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    out.positions.push_back(toWorld.MultiplyPoint3x4(mesh.vertices[i]));
    out.colors.push_back(mesh.colors.empty() ? Color32(255, 255, 255, 255) : mesh.colors[i]);
    out.uv.push_back(mesh.uv.empty() ? Vector2::zero() : mesh.uv[i]);
    out.uv2.push_back(mesh.uv2.empty() ? Vector2::zero() : mesh.uv2[i]);
  }
  for (uint32_t index : mesh.triangles) out.indices.push_back(base + index);
  return true;
}

Vector3 MeshRenderer::SortPoint() const {
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh || filter->sharedMesh->vertices.empty())
    return transform().position();
  return transform().TransformPoint(filter->sharedMesh->bounds().center);
}

}  // namespace engine
