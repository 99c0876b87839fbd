// LineRenderer: a polyline through `positions`, drawn as one quad per segment lying in the
// x-y plane (facing an orthographic 2D camera), its width and colour running from the
// start values to the end values along the line's length. Segments meet without joins;
// the line is never closed.
#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  // Starts with the sprites' default material: the vertex colours on white, or a texture
  // set as the material's main texture, u along the line and v across it.
  LineRenderer();

  std::vector<Vector3> positions;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  // False: positions are in the object's local space and follow its transform (widths
  // stay in world units).
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows with copies of the last point (or the origin), or drops points from the end.
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (Get gives zero).
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

  // Fewer than two points, or a line with no length in the x-y plane, draws nothing.
  bool AppendGeometry(RenderGeometry& out) const override;
};

}  // namespace engine
