/*
 * Tells the type registry which 2D and 3D physics components exist, what they derive from, and
 * which members can be reached by name. Each field pairs a string with a member pointer, so access
 * goes to the member itself and not through a setter such as SetMass. A collider base is
 * registered before the types that name it as their base. Scene content refers to these strings,
 * so a renamed one no longer matches the content that uses it.
 */
#include "engine/physics/register_physics_types.h"

#include "engine/core/behaviour.h"
#include "engine/core/field_codec.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// "enabled" is read by the scene loader for every behaviour.
void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.Component<Collider2D, Behaviour>("Collider2D")
      .Field("isTrigger", &Collider2D::isTrigger)
      .Field("offset", &Collider2D::offset);
  registry.Component<BoxCollider2D, Collider2D>("BoxCollider2D")
      .Field("size", &BoxCollider2D::size);
  registry.Component<CircleCollider2D, Collider2D>("CircleCollider2D")
      .Field("radius", &CircleCollider2D::radius);
  registry.Component<PolygonCollider2D, Collider2D>("PolygonCollider2D")
      .Field("points", &PolygonCollider2D::points);
  // The numbers repeat the enumerators of RigidbodyType2D and have to change together with them.
  registry.Enum<RigidbodyType2D>("RigidbodyType2D",
                                 {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
  // These members are private: Rigidbody2D declares this function a friend so that their addresses
  // can be taken here.
  registry.Component<Rigidbody2D, Behaviour>("Rigidbody2D")
      .Field("bodyType", &Rigidbody2D::bodyType_)
      .Field("mass", &Rigidbody2D::mass_)
      .Field("gravityScale", &Rigidbody2D::gravityScale_)
      .Field("fixedRotation", &Rigidbody2D::fixedRotation_)
      .Field("simulated", &Rigidbody2D::simulated_);

  registry.Component<Collider, Behaviour>("Collider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center);
  registry.Component<SphereCollider, Collider>("SphereCollider")
      .Field("radius", &SphereCollider::radius);
  registry.Component<BoxCollider, Collider>("BoxCollider").Field("size", &BoxCollider::size);
  registry.Component<CapsuleCollider, Collider>("CapsuleCollider")
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
  registry.Component<PlaneCollider, Collider>("PlaneCollider");
  // The enum gives its enumerators no explicit values, so 0 and 1 rest on their order of
  // declaration.
  registry.Enum<CollisionDetectionMode>("CollisionDetectionMode",
                                        {{"Discrete", 0}, {"Continuous", 1}});
  // No base is named here because Rigidbody derives straight from Component, not from Behaviour.
  registry.Component<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
}

}  // namespace engine
