// Collider2D: the base of the 2D collider components. Its shape follows the object's world
// transform: position, rotation about z and lossy scale (x, y), then `offset`.
#pragma once

#include <box2d/b2_math.h>
#include <box2d/b2_shape.h>

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/bounds.h"
#include "engine/math/vector2.h"

namespace engine {

class Collider2D : public Behaviour {
 public:
  bool isTrigger = false;
  // Centre of the shape in the object's local space (scaled with the object).
  Vector2 offset;

  // True when the shape holds the world point (edges count as inside). Always false while
  // the collider is disabled or its object is inactive.
  bool OverlapPoint(const Vector2& worldPoint) const;
  // World-space box around the shape; z is the object's world z with no depth. A
  // degenerate shape gives a zero-size box at the shape's centre.
  Bounds bounds() const;

  // The physics library's view of this collider, shared by the point tests and the body
  // code so that both agree:
  //  - PhysicsFrame(): the object's world position (in metres) and its rotation about z;
  //  - BuildShapes(): the shapes in metres relative to that frame, with the lossy scale
  //    and the offset baked in. Empty when the shape is degenerate (zero size, fewer than
  //    three distinct points), which the physics library would otherwise replace by a
  //    one-metre box.
  b2Transform PhysicsFrame() const;
  std::vector<std::unique_ptr<b2Shape>> BuildShapes() const;

 protected:
  // Appends the shapes in metres relative to PhysicsFrame(). `scale` is the object's lossy
  // scale (x, y), `centre` the scaled offset in metres.
  virtual void AppendShapes(const Vector2& scale, const b2Vec2& centre,
                            std::vector<std::unique_ptr<b2Shape>>& out) const = 0;
};

}  // namespace engine
