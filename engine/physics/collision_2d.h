// Collision2D: what a 2D contact hook receives, seen from the object being called: the
// fields without "other" describe the object it touched, those with "other" its own side.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

// One point of a touching pair, in world units. `normal` points from the other collider
// toward this one: the way this side is pushed.
struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;
  float separation = 0;  // negative while the shapes overlap
};

struct Collision2D {
  Ref<Collider2D> collider;       // the one touched
  Ref<Collider2D> otherCollider;  // this side's collider
  Ref<Rigidbody2D> rigidbody;     // the body of the one touched; none for a static collider
  Ref<Rigidbody2D> otherRigidbody;
  Ref<SceneObject> gameObject;  // the touched collider's object
  // The touched side's velocity minus this side's, in world units per second, taken when
  // the pair started touching (the speed of the hit), the same in every hook of the pair.
  Vector2 relativeVelocity;
  // Where the pair touches now; for an exit, where it last touched (or empty when the
  // pair ended because one side went away).
  std::vector<ContactPoint2D> contacts;
};

}  // namespace engine
