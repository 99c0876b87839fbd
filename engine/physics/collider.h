// Collider: a 3D shape the physics world collides and ray casts against. A collider belongs
// to the nearest Rigidbody on its object or above it (several colliders of one body make
// one compound shape), or, without one, stands still where its object is. Sizes are in
// metres, scaled by the object's lossy scale; a change of a collider's fields or of its
// place under its body takes effect at the next fixed step.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"

namespace engine {

class Rigidbody;

class Collider : public Behaviour {
 public:
  // A trigger reports OnTriggerEnter and OnTriggerExit and stops nothing.
  bool isTrigger = false;
  // The shape's centre in the object's space.
  Vector3 center = Vector3::zero();

  // The body this collider moves with; none for a static collider.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;

 private:
  friend class PhysicsWorld3D;
  bool listed_ = false;  // in the physics world's list of colliders
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
};

class BoxCollider : public Collider {
 public:
  Vector3 size = Vector3::one();  // full edge lengths
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // the axis it lies along: 0 x, 1 y, 2 z
};

// An endless plane through the object's position, facing the object's up (+y) axis, for
// grounds. Only on objects without a Rigidbody: a plane never moves under the simulation.
class PlaneCollider : public Collider {};

}  // namespace engine
