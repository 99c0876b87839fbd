// PhysicsWorld2D: the engine's 2D physics world, one per engine (and so per stage). Each
// fixed step, after every FixedUpdate, it brings the world up to date with the scene
// (colliders added, changed or moved by code, bodies teleported), steps the physics
// library, writes moving bodies back to their objects and then calls the contact hooks of
// that step: OnCollisionEnter2D/Stay2D/Exit2D and OnTriggerEnter2D/Stay2D/Exit2D on the
// enabled behaviours of both colliders' objects (and of their bodies' objects). Nothing is
// called from inside the library.
//
// Colliders and bodies join it from their OnEnable and leave from their OnDisable; a
// collider or body that leaves while touching reports the exits at once, to the sides that
// are still there, so no hook ever sees a freed object.
#pragma once

#include <memory>
#include <vector>

#include "engine/runtime/engine_system.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld2D : public EngineSystem {
 public:
  PhysicsWorld2D();
  ~PhysicsWorld2D() override;

  // The running engine's world, made on first use; none without an engine.
  static PhysicsWorld2D* Get();
  // The running engine's world when it exists.
  static PhysicsWorld2D* Find();

  std::vector<PhaseSlot> Phases() const override;
  void RunPhase(FramePhase phase) override;
  // One step of `seconds`: sync, simulate, write back, contact hooks.
  void Step(float seconds);

  // Plumbing for the components.
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  // After a change of body type or mass.
  void BodyChanged(Rigidbody2D& body);

  int bodyCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
