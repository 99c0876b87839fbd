/*
 * Builds one Box2D circle in metres from the scaled radius, and adds the radius to the shape hash.
 */
#include "engine/physics/circle_collider_2d.h"

#include <box2d/b2_circle_shape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_2d.h"

namespace engine {

void CircleCollider2D::AppendShapes(const Vector2& scale, const b2Vec2& centre,
                                    std::vector<std::unique_ptr<b2Shape>>& out) const {
  float r = radius * std::max(std::abs(scale.x), std::abs(scale.y)) / Physics2D::kUnitsPerMetre;
  // Written as a negation so that a NaN radius is refused along with zero and negative ones.
  if (!(r > 0.0f)) return;
  auto circle = std::make_unique<b2CircleShape>();
  circle->m_p = centre;
  circle->m_radius = r;
  out.push_back(std::move(circle));
}

std::size_t CircleCollider2D::ShapeKey() const {
  std::size_t key = Collider2D::ShapeKey();
  HashInto(key, radius);
  return key;
}

}  // namespace engine
