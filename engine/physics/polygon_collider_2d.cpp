#include "engine/physics/polygon_collider_2d.h"

#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_2d.h"

namespace engine {
namespace {

// The library welds points closer than this (metres) and, past that, expects a polygon
// it can build: anything smaller is dropped here instead of being replaced by its
// fallback box.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
constexpr float kMinArea = b2_linearSlop * b2_linearSlop;

float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
  return b2Cross(a - o, b - o);
}

float SignedArea(const std::vector<b2Vec2>& p) {
  float twice = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) twice += b2Cross(p[i], p[(i + 1) % p.size()]);
  return twice * 0.5f;
}

// Counter-clockwise and without repeated neighbours (as the library requires).
bool IsConvex(const std::vector<b2Vec2>& p) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0.0f) return false;
  return true;
}

void AppendPolygon(const b2Vec2* points, int count, std::vector<std::unique_ptr<b2Shape>>& out) {
  // The library welds any two points this close, not only neighbours; weld them here first
  // so that what it is given still has three corners.
  std::vector<b2Vec2> p;
  for (int i = 0; i < count; ++i) {
    bool near = false;
    for (const b2Vec2& q : p)
      near = near || b2DistanceSquared(q, points[i]) <= kWeldDistance * kWeldDistance;
    if (!near) p.push_back(points[i]);
  }
  if (p.size() < 3 || p.size() > static_cast<size_t>(b2_maxPolygonVertices) ||
      std::abs(SignedArea(p)) < kMinArea)
    return;
  auto shape = std::make_unique<b2PolygonShape>();
  shape->Set(p.data(), static_cast<int>(p.size()));
  out.push_back(std::move(shape));
}

bool InTriangle(const b2Vec2& p, const b2Vec2& a, const b2Vec2& b, const b2Vec2& c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon. A self-crossing outline has no
// ear at some point; what is left then is dropped.
void AppendTriangles(std::vector<b2Vec2> p, std::vector<std::unique_ptr<b2Shape>>& out) {
  while (p.size() >= 3) {
    size_t n = p.size();
    bool clipped = false;
    for (size_t i = 0; i < n && !clipped; ++i) {
      const b2Vec2& a = p[(i + n - 1) % n];
      const b2Vec2& b = p[i];
      const b2Vec2& c = p[(i + 1) % n];
      float turn = Cross(a, b, c);
      if (turn < 0.0f) continue;  // reflex corner
      bool empty = true;
      if (turn > 0.0f) {
        for (size_t j = 0; j < n && empty; ++j) {
          if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
          empty = !InTriangle(p[j], a, b, c);
        }
      }
      if (!empty) continue;
      if (turn > 0.0f) {
        b2Vec2 triangle[3] = {a, b, c};
        AppendPolygon(triangle, 3, out);
      }
      // A straight corner (turn == 0) goes without a triangle: it encloses nothing.
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) return;
  }
}

}  // namespace

void PolygonCollider2D::AppendShapes(const Vector2& scale, const b2Vec2& centre,
                                     std::vector<std::unique_ptr<b2Shape>>& out) const {
  std::vector<b2Vec2> p;
  p.reserve(points.size());
  for (const Vector2& v : points) {
    b2Vec2 q(centre.x + v.x * scale.x / Physics2D::kUnitsPerMetre,
             centre.y + v.y * scale.y / Physics2D::kUnitsPerMetre);
    if (!q.IsValid()) return;
    if (p.empty() || b2DistanceSquared(p.back(), q) > kWeldDistance * kWeldDistance) p.push_back(q);
  }
  while (p.size() > 1 && b2DistanceSquared(p.front(), p.back()) <= kWeldDistance * kWeldDistance)
    p.pop_back();
  if (p.size() < 3) return;
  if (SignedArea(p) < 0.0f) std::reverse(p.begin(), p.end());
  if (p.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(p))
    AppendPolygon(p.data(), static_cast<int>(p.size()), out);
  else
    AppendTriangles(std::move(p), out);
}

std::size_t PolygonCollider2D::ShapeKey() const {
  std::size_t key = Collider2D::ShapeKey();
  HashInto(key, static_cast<float>(points.size()));
  for (const Vector2& p : points) {
    HashInto(key, p.x);
    HashInto(key, p.y);
  }
  return key;
}

}  // namespace engine
