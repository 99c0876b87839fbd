// CircleCollider2D: a circle of `radius` centred on the collider's offset. A non-uniform
// scale keeps it round: the radius is scaled by the larger of |x| and |y| scale.
#pragma once

#include "engine/physics/collider_2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

 protected:
  void AppendShapes(const Vector2& scale, const b2Vec2& centre,
                    std::vector<std::unique_ptr<b2Shape>>& out) const override;
  std::size_t ShapeKey() const override;
};

}  // namespace engine
