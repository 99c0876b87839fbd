// Physics: the 3D world's settings and queries, and what contacts report. The world belongs
// to the running engine; without one every query answers nothing. Units are metres.
//
// Contacts are found by the fixed step's simulation and reported after it, never from
// inside the physics library: OnCollisionEnter/Stay/Exit and OnTriggerEnter/Exit go to the
// behaviours on both colliders' objects, and on their rigid bodies' objects where those
// differ. An exit is not reported when either collider is gone by then.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

// What one side of a contact learns about the other side.
struct Collision {
  Ref<Collider> collider;    // the other collider
  Ref<Rigidbody> rigidbody;  // its body; none for a static collider
  Ref<SceneObject> gameObject;
  std::string name;  // the other collider's object's name and tag, as they were
  std::string tag;
  Vector3 point = Vector3::zero();             // a contact point in world space
  Vector3 normal = Vector3::zero();            // pointing from the other collider towards this one
  Vector3 relativeVelocity = Vector3::zero();  // of the other body relative to this one
};

struct RaycastHit {
  Ref<Collider> collider;
  Vector3 point = Vector3::zero();
  Vector3 normal = Vector3::zero();
  float distance = 0.0f;
};

class Physics {
 public:
  static constexpr Vector3 kDefaultGravity = Vector3(0, -9.81f, 0);

  static Vector3 gravity();
  static void SetGravity(const Vector3& g);

  // The layer collision matrix: colliders on layers a and b (0-31) neither collide nor
  // report contacts; a compound body collides as its rigid body's object's layer.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // The nearest collider (triggers included) on a layer in layerMask that the ray from
  // origin along direction meets within maxDistance. Colliders are where the last fixed
  // step left them, or where code has put them since.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = 1e30f, int layerMask = -1);
};

}  // namespace engine
