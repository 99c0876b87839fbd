/*
 * Builds quads as indexed triangles. The rect form lists its corners clockwise from the bottom
 * left and passes them to the corner form, which appends to whatever the mesh already holds.
 */
#include "engine/ui/ui_mesh.h"

namespace engine::ui {

void UiMesh::Clear() {
  positions.clear();
  colors.clear();
  uv.clear();
  indices.clear();
}

void UiMesh::AddQuad(const Rect& rect, const Rect& uvRect, const Color32& color) {
  Vector3 corners[4] = {Vector3(rect.xMin(), rect.yMin(), 0), Vector3(rect.xMin(), rect.yMax(), 0),
                        Vector3(rect.xMax(), rect.yMax(), 0), Vector3(rect.xMax(), rect.yMin(), 0)};
  Vector2 uvs[4] = {Vector2(uvRect.xMin(), uvRect.yMin()), Vector2(uvRect.xMin(), uvRect.yMax()),
                    Vector2(uvRect.xMax(), uvRect.yMax()), Vector2(uvRect.xMax(), uvRect.yMin())};
  AddQuad(corners, uvs, color);
}

void UiMesh::AddQuad(const Vector3 (&corners)[4], const Vector2 (&uvs)[4], const Color32& color) {
  // Read before the pushes: with 8 vertices present, base is 8 and the new indices are 8, 9, 10,
  // 10, 11, 8.
  auto base = static_cast<uint32_t>(positions.size());
  for (int i = 0; i < 4; ++i) {
    positions.push_back(corners[i]);
    uv.push_back(uvs[i]);
    colors.push_back(color);
  }
  for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(base + i);
}

}  // namespace engine::ui
