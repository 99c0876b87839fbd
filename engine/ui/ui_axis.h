// Per-axis helpers of the UI controls: a vector's component on axis 0 (x) or 1 (y), and
// for Slider and Scrollbar (whose Direction enums have the same values) the axis a
// direction runs along and where a screen point lies along an area in that direction.
#pragma once

#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

inline float& AxisValue(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
inline float AxisValue(const Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

template <class Direction>
int AxisOf(Direction d) {
  return d == Direction::LeftToRight || d == Direction::RightToLeft ? 0 : 1;
}
template <class Direction>
bool Reversed(Direction d) {
  return d == Direction::RightToLeft || d == Direction::TopToBottom;
}

// Where the screen point lies along `area` in `direction`: 0 at the start edge, 1 at the
// end edge, not clamped; NaN when the area has no length along that axis.
template <class Direction>
float FractionAlong(const RectTransform& area, const Vector2& screenPoint, Direction direction) {
  int axis = AxisOf(direction);
  Rect r = area.rect();
  float length = AxisValue(r.size(), axis);
  if (!(length > 0)) return NAN;
  Vector3 local = area.transform().InverseTransformPoint(Vector3(screenPoint, 0));
  float p = (AxisValue(Vector2(local), axis) - AxisValue(r.min(), axis)) / length;
  return Reversed(direction) ? 1 - p : p;
}

}  // namespace engine::ui
