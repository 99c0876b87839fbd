// PhysicsWorld3D: the engine's 3D simulation on Bullet, a per-frame system of the fixed
// step. Internal to the physics folder: the app uses Physics, Rigidbody and the colliders.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/runtime/engine_system.h"

namespace engine {

class Collider;
struct RaycastHit;

class PhysicsWorld3D : public EngineSystem {
 public:
  PhysicsWorld3D();
  ~PhysicsWorld3D() override;

  std::vector<PhaseSlot> Phases() const override;
  void RunPhase(FramePhase phase) override;

  void Add(Collider& collider);
  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool Collides(int a, int b) const;
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
               int layerMask);

  // One simulation step of dt seconds and its contact reports (the fixed step calls it).
  void Step(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Vector3 gravity_;
  uint32_t collides_[32];  // bit b of row a: layers a and b collide
};

}  // namespace engine
