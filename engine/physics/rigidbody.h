// Rigidbody: puts its object under the 3D simulation. Its colliders are those on its
// object and its children that have no nearer Rigidbody; a body without an enabled collider
// is not simulated. Velocities and forces are in metres and seconds; gravity is
// Physics::gravity unless useGravity is off. A dynamic body owns its object's world pose:
// after each fixed step the pose is written back, and a pose set by code moves (teleports)
// the body at the next step. A kinematic body follows its object's transform instead and
// pushes dynamic bodies out of the way.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {

enum class ForceMode {
  Force,           // newtons, spread over the next fixed step (mass counts)
  Acceleration,    // metres per second squared over the next fixed step (mass ignored)
  Impulse,         // newton seconds, at once (mass counts)
  VelocityChange,  // metres per second, at once (mass ignored)
};

enum class CollisionDetectionMode {
  Discrete,
  // Sweeps the body between steps so that a fast, small body (a thrown ball moves 0.4 m in
  // a step at 20 m/s) cannot pass through a thin collider.
  Continuous,
};

class Rigidbody : public Component {
 public:
  float mass = 1.0f;  // kilograms; below 0.0001 counts as 0.0001
  bool useGravity = true;
  bool isKinematic = false;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

  Vector3 velocity() const { return velocity_; }
  void SetVelocity(const Vector3& v) { velocity_ = v; }
  Vector3 angularVelocity() const { return angularVelocity_; }  // radians per second
  void SetAngularVelocity(const Vector3& v) { angularVelocity_ = v; }

  // Ignored on a kinematic body.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

  float EffectiveMass() const { return mass < 0.0001f ? 0.0001f : mass; }

 private:
  friend class PhysicsWorld3D;
  Vector3 velocity_ = Vector3::zero();
  Vector3 angularVelocity_ = Vector3::zero();
  Vector3 pendingForce_ = Vector3::zero();  // newtons for the next step
};

}  // namespace engine
