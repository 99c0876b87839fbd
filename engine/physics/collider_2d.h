// Collider2D: the base of the 2D collider components. Its shape follows the object's world
// transform: position, rotation about z and lossy scale (x, y), then `offset`.
//
// While enabled on an active object it is also in the 2D physics world: on the nearest
// Rigidbody2D of its object or its ancestors, or, with none, static where it stands. A
// collider whose nearest body is disabled or not simulated takes no part. Changes of its
// fields, scale or place are picked up at the next physics step. `isTrigger`: it reports
// overlaps (OnTriggerEnter2D ...) instead of colliding.
#pragma once

#include <box2d/b2_math.h>
#include <box2d/b2_shape.h>

#include <cstddef>
#include <cstdint>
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
  b2Transform PhysicsFrame() const { return PhysicsFrameOf(transform()); }
  // The same for any object (a body's).
  static b2Transform PhysicsFrameOf(const Transform& t);
  std::vector<std::unique_ptr<b2Shape>> BuildShapes() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Appends the shapes in metres relative to PhysicsFrame(). `scale` is the object's lossy
  // scale (x, y), `centre` the scaled offset in metres.
  virtual void AppendShapes(const Vector2& scale, const b2Vec2& centre,
                            std::vector<std::unique_ptr<b2Shape>>& out) const = 0;
  // A hash of every field that shapes the collider (its own and the base's), so the world
  // sees a change without being told.
  virtual std::size_t ShapeKey() const;
  static void HashInto(std::size_t& key, float value);

 private:
  friend class PhysicsWorld2D;
  std::uint32_t physicsId_ = 0;  // its entry in the world while it is in one
};

}  // namespace engine
