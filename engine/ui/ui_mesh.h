// UiMesh: the vertices a graphic contributes to its canvas's batch, in the graphic's
// local space (the canvas pass transforms them by the object's world matrix).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine::ui {

struct UiMesh {
  std::vector<Vector3> positions;
  std::vector<Color32> colors;
  std::vector<Vector2> uv;
  std::vector<uint32_t> indices;

  void Clear();
  // Two triangles; `uvRect` maps onto `rect` corner for corner.
  void AddQuad(const Rect& rect, const Rect& uvRect, const Color32& color);
  // A quad from explicit corners, bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const Vector3 (&corners)[4], const Vector2 (&uvs)[4], const Color32& color);
};

}  // namespace engine::ui
