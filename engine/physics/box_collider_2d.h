// BoxCollider2D: a rectangle of `size` centred on the collider's offset.
#pragma once

#include "engine/physics/collider_2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size = Vector2(1.0f, 1.0f);

 protected:
  void AppendShapes(const Vector2& scale, const b2Vec2& centre,
                    std::vector<std::unique_ptr<b2Shape>>& out) const override;
  std::size_t ShapeKey() const override;
};

}  // namespace engine
