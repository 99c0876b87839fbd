/*
 * Keeps a 2D body's settings in the component and mirrors them to a Box2D body while the physics
 * world holds one. Outside the world body_ is null, so the setters store the value first and
 * forward it only when there is a body. Type and mass changes go through the world's BodyChanged,
 * the others straight to the body. Callers work in world units and degrees, Box2D in metres and
 * radians.
 */
#include "engine/physics/rigidbody_2d.h"

#include <box2d/b2_body.h>

#include <numbers>

#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world_2d.h"

namespace engine {
namespace {
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kUnits = Physics2D::kUnitsPerMetre;
}  // namespace

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Get()) world->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (bodyType_ == type) return;
  bodyType_ = type;
  if (PhysicsWorld2D* world = PhysicsWorld2D::Find(); world && body_) world->BodyChanged(*this);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vector2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  // Unchanged since it was set: the value as given, without the round trip through metres.
  if (v.x == setMetres_.x && v.y == setMetres_.y) return velocity_;
  return Vector2(v.x * kUnits, v.y * kUnits);
}

void Rigidbody2D::SetVelocity(const Vector2& v) {
  velocity_ = v;
  // Stored as floats exactly as Box2D gets them, so that velocity() can compare for equality.
  setMetres_ = Vector2(v.x / kUnits, v.y / kUnits);
  if (body_) body_->SetLinearVelocity(b2Vec2(setMetres_.x, setMetres_.y));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kDegrees : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  // kDegrees is degrees per radian, about 57.3, so dividing turns 180 into about 3.14.
  if (body_) body_->SetAngularVelocity(degreesPerSecond / kDegrees);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float mass) {
  mass_ = mass;
  if (PhysicsWorld2D* world = PhysicsWorld2D::Find(); world && body_) world->BodyChanged(*this);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (body_) body_->SetFixedRotation(fixed);
}

void Rigidbody2D::SetSimulated(bool on) {
  // A repeated call must not add the same body to the world twice.
  if (simulated_ == on) return;
  simulated_ = on;
  PhysicsWorld2D* world = on ? PhysicsWorld2D::Get() : PhysicsWorld2D::Find();
  if (!world || !isActiveAndEnabled()) return;
  if (on)
    world->AddBody(*this);
  else
    world->RemoveBody(*this);
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
  // Nothing is kept for later: a push given while the body is out of the world is lost.
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  b2Vec2 f(force.x / kUnits, force.y / kUnits);
  // The true argument wakes a sleeping body, which would otherwise ignore the push.
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(f, true);
  else
    body_->ApplyForceToCenter(f, true);
}

}  // namespace engine
