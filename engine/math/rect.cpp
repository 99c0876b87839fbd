/*
 * Edge moves, hit tests and text output for a rect stored as corner and size, whose max edges are
 * computed on demand.
 */
#include "engine/math/rect.h"

#include <ostream>

namespace engine {

void Rect::SetXMin(float value) {
  // Read before x changes, as xMax() is x + width: x 2, width 10 and value 5 leave width 7.
  const float oldMax = xMax();
  x = value;
  width = oldMax - value;
}

void Rect::SetYMin(float value) {
  const float oldMax = yMax();
  y = value;
  height = oldMax - value;
}

bool Rect::Contains(const Vector2& point) const {
  return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

bool Rect::Overlaps(const Rect& other) const {
  return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
         other.yMin() < yMax();
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height
            << ")";
}

}  // namespace engine
