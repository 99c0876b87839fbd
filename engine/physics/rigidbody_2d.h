// Rigidbody2D: puts its object under the 2D physics world. The colliders on the object and
// on its children (down to the next object with a body of its own) move with it. After
// each physics step a moving body writes its x, y and rotation about z back to the object
// (z is kept); a transform written by code moves the body there before the next step.
//
// Dynamic bodies fall, collide and are pushed; kinematic ones move only by their velocity
// and push dynamic ones; static ones stay. Disabling the component, switching `simulated`
// off or deactivating the object takes the body and its colliders out of the world at
// once, and the pairs they were touching get their exit hooks.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"

class b2Body;

namespace engine {

class TypeRegistry;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Behaviour {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  // true: kinematic; false: dynamic. Contacts the new type does not make end at the next
  // step; the velocity is kept.
  void SetIsKinematic(bool kinematic);

  // World units per second.
  Vector2 velocity() const;
  void SetVelocity(const Vector2& v);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // Multiplies the world's gravity for this body.
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // In the mass unit of the forces below; whatever the colliders' sizes.
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Kept from turning by contacts (a cart whose camera rides on it).
  bool fixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);

  // Force: mass x world units / s², applied over the next step (call every fixed step for
  // a steady push). Impulse: mass x world units / s, a change of velocity at once.
  // Only dynamic bodies respond.
  void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;
  friend void RegisterPhysicsTypes(TypeRegistry& registry);

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  bool fixedRotation_ = false;
  bool simulated_ = true;
  // Kept while the body is out of the world, handed to it when it enters.
  Vector2 velocity_;
  float angularVelocity_ = 0;
  Vector2 setMetres_;       // velocity_ in metres, as last handed to the body
  b2Body* body_ = nullptr;  // set by the world while the body is in it
};

}  // namespace engine
