/*
 * Turns a polyline into flat quads that widen in the x-y plane, one per segment, appended to the
 * caller's RenderGeometry. The setters edit the point list; AppendGeometry brings a copy of it
 * into world space, measures that copy, then emits four vertices and six indices for each segment
 * with length. Neighbouring quads share no vertices.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

LineRenderer::LineRenderer() {
  sharedMaterial = SpriteRenderer::DefaultMaterial();
}

void LineRenderer::SetPositionCount(int count) {
  count = std::max(0, count);
  // Growing repeats the last point, so the new segments have no length and draw nothing until
  // their points are moved.
  Vector3 fill = positions.empty() ? Vector3::zero() : positions.back();
  positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)]
                                               : Vector3::zero();
}

bool LineRenderer::AppendGeometry(RenderGeometry& out) const {
  if (positions.size() < 2) return false;
  std::vector<Vector3> points = positions;
  if (!useWorldSpace) {
    Matrix4x4 toWorld = transform().localToWorldMatrix();
    for (Vector3& p : points) p = toWorld.MultiplyPoint3x4(p);
  }
  // Widths and colours follow the fraction of the length in the x-y plane.
  std::vector<float> along(points.size(), 0.0f);
  // Points (0, 0), (3, 0), (3, 1) give 0, 3, 4, so the middle point gets t = 0.75 below.
  for (size_t i = 1; i < points.size(); ++i)
    along[i] = along[i - 1] + Vector2::Distance(Vector2(points[i - 1]), Vector2(points[i]));
  float length = along.back();
  // Written this way round so that a NaN length also stops here, before the divisions and before
  // anything is appended.
  if (!(length > 0.0f)) return false;

  bool any = false;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vector3& a = points[i];
    const Vector3& b = points[i + 1];
    Vector2 direction = Vector2(b - a).normalized();
    if (direction == Vector2::zero()) continue;  // no length: no side to widen towards
    Vector2 side = Vector2::Perpendicular(direction);
    float t0 = along[i] / length, t1 = along[i + 1] / length;
    float w0 = startWidth + (endWidth - startWidth) * t0;
    float w1 = startWidth + (endWidth - startWidth) * t1;
    Color32 c0(Color::Lerp(startColor, endColor, t0));
    Color32 c1(Color::Lerp(startColor, endColor, t1));
    auto base = static_cast<uint32_t>(out.positions.size());
    auto corner = [&](const Vector3& p, float width, float sign, Color32 color, float u) {
      Vector2 offset = side * (sign * width * 0.5f);
      out.positions.push_back(Vector3(p.x + offset.x, p.y + offset.y, p.z));
      out.colors.push_back(color);
      out.uv.push_back(Vector2(u, sign > 0 ? 1.0f : 0.0f));
      out.uv2.push_back(Vector2::zero());
    };
    // Right of the direction is v = 0, left is v = 1.
    corner(a, w0, -1, c0, t0);
    corner(a, w0, 1, c0, t0);
    corner(b, w1, 1, c1, t1);
    corner(b, w1, -1, c1, t1);
    // Indices count from the vertices already in `out`: with 8 there, this quad adds 8, 9, 10 and
    // 10, 11, 8.
    for (uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) out.indices.push_back(base + k);
    any = true;
  }
  return any;
}

}  // namespace engine
