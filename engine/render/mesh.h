// Mesh: triangle geometry in the object's local space. Per-vertex arrays other than
// `vertices` may be empty (then white colours, zero uvs); when set they hold one entry per
// vertex.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector4> tangents;
  std::vector<Vector2> uv;
  std::vector<Vector2> uv2;
  std::vector<Color32> colors;
  // Three indices per triangle, each naming a vertex.
  std::vector<uint32_t> triangles;

  void Clear();
  // The box around the vertices; empty (zero) without vertices.
  Bounds bounds() const;
  // False, with the reason, when a per-vertex array has the wrong length, the index count
  // is not a multiple of three or an index names no vertex: such a mesh is not drawn.
  bool IsValid(std::string* reason = nullptr) const;
};

}  // namespace engine
