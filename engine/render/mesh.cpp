/*
 * Derives a mesh's change stamp, bounds and validity from its arrays on each call, with nothing
 * cached. Clear goes through every array's writing access, so it renews the stamp even of a mesh
 * that is already empty. IsValid stops at the first problem it finds.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace engine {

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  tangents.clear();
  uv.clear();
  uv2.clear();
  colors.clear();
  triangles.clear();
}

std::uint64_t Mesh::GetChangeStamp() const {
  return std::max({vertices.changeStamp(), normals.changeStamp(), tangents.changeStamp(),
                   uv.changeStamp(), uv2.changeStamp(), colors.changeStamp(),
                   triangles.changeStamp()});
}

Bounds Mesh::bounds() const {
  if (vertices.empty()) return Bounds();
  // Starts as a zero-size box on the first vertex; one starting at the origin would take in the
  // origin too.
  Bounds b(vertices[0], Vector3::zero());
  for (const Vector3& v : vertices) b.Encapsulate(v);
  return b;
}

bool Mesh::IsValid(std::string* reason) const {
  auto fail = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  size_t n = vertices.size();
  auto fits = [n](size_t size) { return size == 0 || size == n; };
  if (!fits(normals.size())) return fail("the normals do not match the vertices");
  if (!fits(tangents.size())) return fail("the tangents do not match the vertices");
  if (!fits(uv.size())) return fail("the uvs do not match the vertices");
  if (!fits(uv2.size())) return fail("the second uvs do not match the vertices");
  if (!fits(colors.size())) return fail("the colours do not match the vertices");
  if (triangles.size() % 3 != 0) return fail("the index count is not a multiple of three");
  // With 4 vertices, indices 0 to 3 pass and 4 fails.
  for (uint32_t i : triangles)
    if (i >= n) return fail("an index names no vertex");
  return true;
}

}  // namespace engine
