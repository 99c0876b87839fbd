/*
 * Builds one Box2D polygon in metres from the scaled size, and adds the size to the shape hash.
 */
#include "engine/physics/box_collider_2d.h"

#include <box2d/b2_polygon_shape.h>

#include <cmath>

#include "engine/physics/physics_2d.h"

namespace engine {

void BoxCollider2D::AppendShapes(const Vector2& scale, const b2Vec2& centre,
                                 std::vector<std::unique_ptr<b2Shape>>& out) const {
  // A mirrored object keeps its box: size 2 at scale -3 gives a half width of 3 units, then
  // divided into metres.
  float hx = std::abs(size.x * scale.x) * 0.5f / Physics2D::kUnitsPerMetre;
  float hy = std::abs(size.y * scale.y) * 0.5f / Physics2D::kUnitsPerMetre;
  if (!(hx > 0.0f && hy > 0.0f)) return;  // also refuses NaN
  auto box = std::make_unique<b2PolygonShape>();
  box->SetAsBox(hx, hy, centre, 0.0f);
  out.push_back(std::move(box));
}

std::size_t BoxCollider2D::ShapeKey() const {
  std::size_t key = Collider2D::ShapeKey();
  HashInto(key, size.x);
  HashInto(key, size.y);
  return key;
}

}  // namespace engine
