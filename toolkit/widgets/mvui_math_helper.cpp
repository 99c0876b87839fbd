/*
 * Stateless helpers for widget geometry: index wrapping, hexadecimal digits, packed colours,
 * rectangles between pixels and texture coordinates, and hit distances. The colour and rectangle
 * conversions come in opposite pairs, and DistanceToRectangle builds on
 * DistancePointToLineSegment.
 */
#include "toolkit/widgets/mvui_math_helper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Channel to a byte: clamped, NaN as 0, halves to even (nearbyint in the default mode).
uint32_t ChannelToByte(float channel) {
  // std::clamp lets NaN through, and converting NaN to an integer is undefined.
  if (std::isnan(channel)) return 0;
  return static_cast<uint32_t>(std::clamp(std::nearbyint(channel * 255.0f), 0.0f, 255.0f));
}

}  // namespace

int MVUIMathHelper::RepeatIndex(int val, int max) {
  if (max < 1) return 0;
  // % takes the sign of val: for max 5, -1 gives -1 and becomes 4, while 7 gives 2.
  const int r = val % max;
  return r < 0 ? r + max : r;
}

int MVUIMathHelper::HexToDecimal(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return 15;
}

std::string MVUIMathHelper::DecimalToHex(int num) {
  char digits[7];
  // The mask keeps the text at six digits, which with the terminator fills the buffer: 255 gives
  // "0000FF" and -1 gives "FFFFFF".
  std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(num) & 0xFFFFFFu);
  return digits;
}

int MVUIMathHelper::ColorToInt(const engine::Color& c) {
  // Red sits in the highest byte, so opaque red is 0xFF0000FF; a red byte of 128 or more gives a
  // negative int.
  const uint32_t packed = ChannelToByte(c.r) << 24 | ChannelToByte(c.g) << 16 |
                          ChannelToByte(c.b) << 8 | ChannelToByte(c.a);
  return static_cast<int>(packed);
}

engine::Color MVUIMathHelper::IntToColor(int val) {
  const uint32_t packed = static_cast<uint32_t>(val);
  return {(packed >> 24 & 0xFF) / 255.0f, (packed >> 16 & 0xFF) / 255.0f,
          (packed >> 8 & 0xFF) / 255.0f, (packed & 0xFF) / 255.0f};
}

engine::Rect MVUIMathHelper::ConvertToTexCoords(const engine::Rect& rect, int width, int height) {
  if (width == 0 || height == 0) return rect;
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // y is flipped between top-down pixels and bottom-up coordinates: in 100 x 200, x 10..30 and y
  // 20..60 become 0.1..0.3 and 0.7..0.9.
  return engine::Rect::MinMaxRect(rect.xMin() / w, 1.0f - rect.yMax() / h, rect.xMax() / w,
                                  1.0f - rect.yMin() / h);
}

engine::Rect MVUIMathHelper::ConvertToPixels(const engine::Rect& rect, int width, int height,
                                             bool round) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  float xMin = rect.xMin() * w;
  float xMax = rect.xMax() * w;
  float yMin = (1.0f - rect.yMax()) * h;
  float yMax = (1.0f - rect.yMin()) * h;
  // Edges are rounded rather than the size, so rectangles that share an edge still share it.
  if (round) {
    xMin = std::nearbyint(xMin);
    xMax = std::nearbyint(xMax);
    yMin = std::nearbyint(yMin);
    yMax = std::nearbyint(yMax);
  }
  return engine::Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

namespace {

float ConstrainAxis(float minRect, float maxRect, float minArea, float maxArea) {
  // A rectangle longer than the area widens the area by the excess at both ends, so at most one
  // correction below applies: 10..130 in 0..100 gives an area of -20..120 and an offset of -10.
  const float excess = (maxRect - minRect) - (maxArea - minArea);
  if (excess > 0) {
    maxArea += excess;
    minArea -= excess;
  }
  float offset = 0;
  if (minRect < minArea) offset += minArea - minRect;
  if (maxRect > maxArea) offset -= maxRect - maxArea;
  return offset;
}

}  // namespace

engine::Vector2 MVUIMathHelper::ConstrainRect(engine::Vector2 minRect, engine::Vector2 maxRect,
                                              engine::Vector2 minArea, engine::Vector2 maxArea) {
  return {ConstrainAxis(minRect.x, maxRect.x, minArea.x, maxArea.x),
          ConstrainAxis(minRect.y, maxRect.y, minArea.y, maxArea.y)};
}

float MVUIMathHelper::DistancePointToLineSegment(const engine::Vector2& point,
                                                 const engine::Vector2& a,
                                                 const engine::Vector2& b) {
  const engine::Vector2 ab = b - a;
  const float lengthSq = ab.sqrMagnitude();
  // A segment of no length would divide by zero below.
  if (lengthSq == 0.0f) return engine::Vector2::Distance(point, a);
  // t places the nearest point on the line, 0 at a and 1 at b: for (0, 0) to (10, 0) and the point
  // (4, 3) it is 0.4, and the distance is 3.
  const float t = engine::Vector2::Dot(point - a, ab) / lengthSq;
  if (t < 0.0f) return engine::Vector2::Distance(point, a);
  if (t > 1.0f) return engine::Vector2::Distance(point, b);
  return engine::Vector2::Distance(point, a + ab * t);
}

float MVUIMathHelper::DistanceToRectangle(const std::array<engine::Vector2, 4>& screenPoints,
                                          const engine::Vector2& mousePos) {
  // Even-odd rule: count the edges that a ray from the point towards +x crosses.
  bool inside = false;
  for (size_t i = 0, j = screenPoints.size() - 1; i < screenPoints.size(); j = i++) {
    const engine::Vector2& p = screenPoints[i];
    const engine::Vector2& q = screenPoints[j];
    // The first test skips horizontal edges, so the divisor is not zero.
    if ((p.y > mousePos.y) != (q.y > mousePos.y) &&
        mousePos.x < (q.x - p.x) * (mousePos.y - p.y) / (q.y - p.y) + p.x) {
      inside = !inside;
    }
  }
  if (inside) return 0.0f;

  // The closing edge from corner 3 to corner 0 comes first and the loop adds the other three, so
  // the corners must follow the outline in order.
  float best = DistancePointToLineSegment(mousePos, screenPoints[3], screenPoints[0]);
  for (size_t i = 0; i < 3; ++i) {
    best =
        std::min(best, DistancePointToLineSegment(mousePos, screenPoints[i], screenPoints[i + 1]));
  }
  return best;
}

engine::Vector2 MVUIMathHelper::GetPivotOffset(Pivot pivot) {
  switch (pivot) {
    case Pivot::TopLeft:
      return {0.0f, 1.0f};
    case Pivot::Top:
      return {0.5f, 1.0f};
    case Pivot::TopRight:
      return {1.0f, 1.0f};
    case Pivot::Left:
      return {0.0f, 0.5f};
    case Pivot::Center:
      return {0.5f, 0.5f};
    case Pivot::Right:
      return {1.0f, 0.5f};
    case Pivot::BottomLeft:
      return {0.0f, 0.0f};
    case Pivot::Bottom:
      return {0.5f, 0.0f};
    case Pivot::BottomRight:
      return {1.0f, 0.0f};
  }
  return {0.5f, 0.5f};
}
