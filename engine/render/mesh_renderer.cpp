/*
 * Turns the mesh of the object's MeshFilter into world-space vertices and indices appended to a
 * shared RenderGeometry. The filter lookup and both matrices are cached in mutable fields, keyed
 * by the components version and the draw pass, so AppendGeometry and SortPoint can reuse them
 * within a pass. GeometryStamp combines the stamps of the mesh, the transform and the choice of
 * mesh, so a change in one of them shows.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"

namespace engine {

MeshFilter* MeshRenderer::Filter() const {
  uint32_t version = sceneObject().componentsVersion();
  if (filterVersion_ != version) {
    filter_ = GetComponent<MeshFilter>();
    filterVersion_ = version;
  }
  return filter_;
}

std::uint64_t MeshRenderer::GeometryStamp() const {
  MeshFilter* filter = Filter();
  const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
  // Covers a swap to a mesh with an older stamp: going from a mesh stamped 9 to one stamped 4
  // would otherwise lower the result instead of giving a new value.
  if (mesh != stampedMesh_) {
    stampedMesh_ = mesh;
    ownStamp_ = NextChangeStamp();
  }
  uint64_t stamp = std::max(ownStamp_, transform().GetChangeStamp());
  return mesh ? std::max(stamp, mesh->GetChangeStamp()) : stamp;
}

Matrix4x4 MeshRenderer::ToWorld() const {
  uint64_t pass = CurrentDrawPass();
  // Pass 0 never matches, so outside a draw pass the matrix is computed on every call.
  if (pass != 0 && pass == toWorldPass_) return toWorld_;
  Matrix4x4 m = transform().localToWorldMatrix();
  toWorld_ = m;
  toWorldPass_ = pass;
  return m;
}

Matrix4x4 MeshRenderer::NormalsToWorld() const {
  uint64_t pass = CurrentDrawPass();
  if (pass != 0 && pass == normalsPass_) return normalsToWorld_;
  Matrix4x4 m = ToWorld().inverse().transpose();
  normalsToWorld_ = m;
  normalsPass_ = pass;
  return m;
}

bool MeshRenderer::AppendGeometry(RenderGeometry& out) const {
  MeshFilter* filter = Filter();
  if (!filter || !filter->sharedMesh) return false;
  const Mesh& mesh = *filter->sharedMesh;
  if (mesh.vertices.empty() || mesh.triangles.empty()) return false;
  std::string reason;
  if (!mesh.IsValid(&reason)) {
    // Remembering the failed mesh keeps the error from being logged again each frame.
    if (reportedMesh_ != &mesh)
      Log::Error("The mesh " + mesh.name + " is not drawn: " + reason, this);
    reportedMesh_ = &mesh;
    return false;
  }
  Matrix4x4 toWorld = ToWorld();
  // Geometry from earlier renderers may already be in `out`; base is where this mesh's vertices
  // start.
  const size_t base = out.positions.size(), n = mesh.vertices.size();
  out.positions.resize(base + n);
  for (size_t i = 0; i < n; ++i)
    out.positions[base + i] = toWorld.MultiplyPoint3x4(mesh.vertices[i]);
  // Whole ranges at once: this runs for every drawn mesh in every frame.
  auto append = [n](auto& to, const auto& from, const auto& fallback) {
    if (from.empty())
      to.insert(to.end(), n, fallback);
    else
      to.insert(to.end(), from.begin(), from.end());
  };
  append(out.colors, mesh.colors, Color32(255, 255, 255, 255));
  append(out.uv, mesh.uv, Vector2::zero());
  append(out.uv2, mesh.uv2, Vector2::zero());
  // A mesh without normals adds none, leaving out.normals shorter than the positions; the next
  // mesh with normals fills the gap. After 4 vertices without normals, a mesh of 3 pads to 4, then
  // grows to 7.
  if (!mesh.normals.empty()) {
    // Normals go through the inverse transpose, so that a scaled object keeps them at
    // right angles to its surface.
    if (out.normals.size() < base) out.normals.resize(base, RenderGeometry::kDefaultNormal);
    Matrix4x4 toWorldNormals = NormalsToWorld();
    out.normals.resize(base + n);
    for (size_t i = 0; i < n; ++i) {
      Vector3 normal = toWorldNormals.MultiplyVector(mesh.normals[i]);
      float length = normal.magnitude();
      out.normals[base + i] =
          length > 0 ? normal * (1.0f / length) : RenderGeometry::kDefaultNormal;
    }
  }
  const size_t firstIndex = out.indices.size();
  out.indices.resize(firstIndex + mesh.triangles.size());
  // Mesh indices count from 0, so with base 4 the triangle 0, 1, 2 becomes 4, 5, 6.
  const auto offset = static_cast<uint32_t>(base);
  for (size_t i = 0; i < mesh.triangles.size(); ++i)
    out.indices[firstIndex + i] = offset + mesh.triangles[i];
  return true;
}

namespace {

// Mesh::bounds().center with the same arithmetic (so sort distances match it to the bit),
// without its calls per vertex: this runs for every drawn mesh in every frame.
Vector3 BoundsCenter(const std::vector<Vector3>& vertices) {
  // Needs at least one vertex; SortPoint checks for that first.
  Vector3 center = vertices[0], extents = Vector3::zero();
  for (const Vector3& v : vertices) {
    // The corners are rebuilt from centre and extents at each step, because running minima and
    // maxima could round differently. For x values 0 then 4: lo 0, hi 4, extents 2, centre 2.
    Vector3 lo = center - extents, hi = center + extents;
    lo = Vector3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
    hi = Vector3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
  }
  return center;
}

}  // namespace

Vector3 MeshRenderer::SortPoint() const {
  MeshFilter* filter = Filter();
  if (!filter || !filter->sharedMesh || filter->sharedMesh->vertices.empty())
    return transform().position();
  return ToWorld().MultiplyPoint3x4(BoundsCenter(filter->sharedMesh->vertices));
}

}  // namespace engine
