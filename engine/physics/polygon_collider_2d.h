// PolygonCollider2D: a simple polygon (no self-crossing) through `points`, in the object's
// local space and moved by the offset; either winding. A convex outline of at most eight
// points is one physics polygon; a concave or longer outline is cut into triangles (ear
// clipping), so point tests and the body code see the exact outline, holes excepted.
#pragma once

#include <vector>

#include "engine/physics/collider_2d.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vector2> points;

 protected:
  void AppendShapes(const Vector2& scale, const b2Vec2& centre,
                    std::vector<std::unique_ptr<b2Shape>>& out) const override;
  std::size_t ShapeKey() const override;
};

}  // namespace engine
