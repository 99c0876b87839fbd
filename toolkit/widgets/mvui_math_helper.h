// Numeric helpers of the widget toolkit: hexadecimal digits and packed colours, texture and
// pixel rectangles, rectangle constraint, distances and pivot offsets.
#pragma once

#include <array>
#include <string>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "toolkit/widgets/pivot.h"

namespace engine {
class Transform;
}

class MVUIMathHelper {
 public:
  // The box, in root's local space, around the world corners of the enabled widgets on
  // child and below it (any widget, inactive objects included, with considerInactive);
  // centre 0 and size 0 without any.
  static engine::Bounds CalculateRelativeWidgetBounds(const engine::Transform* trans);
  static engine::Bounds CalculateRelativeWidgetBounds(const engine::Transform* trans,
                                                      bool considerInactive);
  static engine::Bounds CalculateRelativeWidgetBounds(const engine::Transform* root,
                                                      const engine::Transform* child);
  static engine::Bounds CalculateRelativeWidgetBounds(const engine::Transform* root,
                                                      const engine::Transform* child,
                                                      bool considerInactive);

  // val brought into [0, max); 0 when max is below 1.
  static int RepeatIndex(int val, int max);

  // '0'-'9', 'A'-'F' and 'a'-'f'; any other character counts as 15.
  static int HexToDecimal(char ch);
  // The low 24 bits as six upper-case digits ("00FF80"); higher bits are dropped.
  static std::string DecimalToHex(int num);

  // r in bits 24-31, g 16-23, b 8-15, a 0-7; each channel times 255, halves rounded to even.
  // Channels outside 0..1 are clamped so they cannot spill into their neighbours.
  static int ColorToInt(const engine::Color& c);
  static engine::Color IntToColor(int val);

  // Pixel rectangle (y down from the top) to texture coordinates (y up). A zero width or
  // height returns the rectangle unchanged.
  static engine::Rect ConvertToTexCoords(const engine::Rect& rect, int width, int height);
  // The inverse; with round set every bound is rounded (halves to even).
  static engine::Rect ConvertToPixels(const engine::Rect& rect, int width, int height, bool round);

  // The offset that moves the rectangle (minRect..maxRect) into the area (minArea..maxArea),
  // per axis. Along an axis where the rectangle is larger than the area, the area is first
  // widened by the whole difference on both sides.
  static engine::Vector2 ConstrainRect(engine::Vector2 minRect, engine::Vector2 maxRect,
                                       engine::Vector2 minArea, engine::Vector2 maxArea);

  // Distance to the segment a-b; a zero-length segment gives the distance to a.
  static float DistancePointToLineSegment(const engine::Vector2& point, const engine::Vector2& a,
                                          const engine::Vector2& b);
  // 0 inside the quadrilateral (even-odd test), else the distance to its nearest edge
  // (0-1, 1-2, 2-3, 3-0).
  static float DistanceToRectangle(const std::array<engine::Vector2, 4>& screenPoints,
                                   const engine::Vector2& mousePos);

  // The pivot as a fraction of width and height, y up: TopLeft (0, 1), BottomRight (1, 0).
  static engine::Vector2 GetPivotOffset(Pivot pivot);
};
