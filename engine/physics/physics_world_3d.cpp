/*
 * Keeps a Bullet world in line with the scene's colliders and rigidbodies, steps it and turns the
 * contacts found into enter, stay and exit hooks. A step runs in a fixed order: Prepare reads the
 * colliders into Parts, rebuilds the Bullet objects if the list differs from the last one and
 * pushes poses, velocities and forces in; Bullet simulates; WriteBack copies the results out;
 * FindContacts and Report compare the contacts with those of the previous step. Raycast runs
 * Prepare too, so Prepare must be repeatable without a step in between. The Physics functions at
 * the end forward to the current engine's world and have fallbacks for when there is no engine.
 */
#include "engine/physics/physics_world_3d.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "engine/core/guard.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"
#include "engine/time/time.h"

namespace engine {
namespace {

btVector3 ToBt(const Vector3& v) {
  return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.x(), q.y(), q.z(), q.w());
}
// A Bullet transform holds no scale, so scale is left out here and goes into the shapes by way of
// Part::scale.
btTransform PoseOf(const Transform& t) {
  return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// What a collider contributes to its body; a change of any of it rebuilds the world.
struct Part {
  // Prepare notices changes only by comparing lists of Parts, so a new setting that is used to
  // build a Bullet object must also become a field here, or changing it will have no effect on a
  // body already built.
  const Collider* collider = nullptr;
  uint64_t id = 0;
  const Rigidbody* body = nullptr;
  int kind = 0;  // 0 sphere, 1 box, 2 capsule, 3 plane
  bool trigger = false;
  int layer = 0;
  // Meaning depends on kind: a sphere uses [0] as radius; a box uses all three as its full size; a
  // capsule uses radius, height and axis (0 x, 1 y, 2 z); a plane uses none.
  float dims[3] = {0, 0, 0};
  float center[3] = {0, 0, 0};
  float scale[3] = {1, 1, 1};
  // The collider's pose relative to its body's object (zero when on that object).
  float relative[7] = {0, 0, 0, 0, 0, 0, 0};
  // The body's own settings.
  float mass = 0;
  bool kinematic = false, gravity = true, continuous = false;

  friend bool operator==(const Part&, const Part&) = default;
};

}  // namespace

// One collision object of the Bullet world: a rigid body with its compound of colliders, a
// static collider, or a trigger (always alone, so that it can let everything through).
struct Body {
  // The Refs turn null when their target is destroyed, which can happen between two rebuilds, so
  // users of a Body test them first. The Bullet object is declared last and therefore destroyed
  // first, before the shapes it points to.
  Ref<Rigidbody> rigidbody;              // none for statics
  Ref<SceneObject> object;               // whose pose the object follows or drives
  std::vector<Ref<Collider>> colliders;  // by compound child index
  int layer = 0;
  bool dynamic = false;    // simulated (neither static, kinematic nor a trigger)
  bool offset = false;     // some collider lies off the object's origin
  uint64_t poseStamp = 0;  // the object's change stamp when the poses last agreed
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::unique_ptr<btCollisionObject> bullet;
};

// Sorting the two ids makes one pair one key, whichever way round Bullet lists it, so contacts of
// successive steps can be matched.
struct ContactKey {
  uint64_t a, b;  // collider ids, a < b
  auto operator<=>(const ContactKey&) const = default;
};

// Self-contained copy of a touching pair. Report needs it a step later to announce an exit, when
// Bullet no longer has the contact.
struct Contact {
  Ref<Collider> a, b;
  bool trigger = false;
  Vector3 point, normalOnB;  // Bullet's normal points from b towards a
  Vector3 velocityA, velocityB;
};

// Member order matters: the world is built from the addresses of the four members before it, so it
// must be constructed after them and destroyed before them.
struct PhysicsWorld3D::Impl : btOverlapFilterCallback {
  PhysicsWorld3D* owner = nullptr;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<Ref<Collider>> colliders;  // every collider enabled since the last step
  std::vector<Part> parts;               // what the bodies were built from
  std::vector<std::unique_ptr<Body>> bodies;
  std::map<ContactKey, Contact> contacts;  // those of the last step

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Once installed, this callback replaces Bullet's own group and mask test, so that test is
    // repeated here before the layer matrix is asked. Two static colliders fail it: the static
    // group is missing from the static mask, so no pair is made.
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
      return false;
    auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* ba = static_cast<Body*>(a->getUserPointer());
    auto* bb = static_cast<Body*>(b->getUserPointer());
    return !ba || !bb || owner->Collides(ba->layer, bb->layer);
  }

  std::vector<Part> ReadParts();
  void Rebuild(const std::vector<Part>& wanted);
  void ClearBodies();
  void Prepare();
  void WriteBack();
  std::map<ContactKey, Contact> FindContacts();
  void Report(const std::map<ContactKey, Contact>& now);
};

namespace {

// Leaves `out` untouched when both are the same transform, so the caller's zeros stand for "no
// offset". A real offset can't be mistaken for that, as a unit quaternion has at least one
// component that isn't zero; ChildPose relies on this.
float Relative(const Transform& of, const Transform& under, float out[7]) {
  if (&of == &under) return 0;
  btTransform rel = PoseOf(under).inverse() * PoseOf(of);
  btVector3 p = rel.getOrigin();
  btQuaternion q = rel.getRotation();
  const float values[7] = {p.x(), p.y(), p.z(), q.x(), q.y(), q.z(), q.w()};
  std::copy(values, values + 7, out);
  return 1;
}

}  // namespace

// Snapshot of the listed colliders in list order. Poses relative to the body are recorded, not
// world poses: a body that merely moves needs no rebuild, while shifting a child collider under it
// does.
std::vector<Part> PhysicsWorld3D::Impl::ReadParts() {
  std::vector<Part> out;
  out.reserve(colliders.size());
  // Colliders disabled since they were listed leave the list; OnEnable lists them again.
  std::erase_if(colliders, [](const Ref<Collider>& c) {
    if (c && c->isActiveAndEnabled()) return false;
    // Clearing the flag lets Add accept this collider again when it is next enabled.
    if (c) c->listed_ = false;
    return true;
  });
  for (const Ref<Collider>& ref : colliders) {
    const Collider& c = *ref;
    Part p;
    p.collider = &c;
    p.id = c.GetInstanceID();
    p.trigger = c.isTrigger;
    p.layer = c.sceneObject().layer;
    Vector3 s = c.transform().lossyScale();
    // A mirrored object has negative scale; shape sizes need the magnitude.
    p.scale[0] = std::abs(s.x), p.scale[1] = std::abs(s.y), p.scale[2] = std::abs(s.z);
    p.center[0] = c.center.x, p.center[1] = c.center.y, p.center[2] = c.center.z;
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
      p.kind = 0;
      p.dims[0] = sphere->radius;
    } else if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
      p.kind = 1;
      p.dims[0] = box->size.x, p.dims[1] = box->size.y, p.dims[2] = box->size.z;
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
      p.kind = 2;
      p.dims[0] = capsule->radius, p.dims[1] = capsule->height;
      p.dims[2] = static_cast<float>(std::clamp(capsule->direction, 0, 2));
    } else if (dynamic_cast<const PlaneCollider*>(&c)) {
      p.kind = 3;
    } else {
      // A collider of another type gets no shape and no body, but stays in the list.
      continue;
    }
    // A plane is kept apart from any rigidbody above it: with p.body null, Rebuild makes it a
    // static object of its own.
    if (const Rigidbody* body = c.attachedRigidbody(); body && p.kind != 3) {
      p.body = body;
      p.mass = body->EffectiveMass();
      p.kinematic = body->isKinematic;
      p.gravity = body->useGravity;
      p.continuous = body->collisionDetectionMode == CollisionDetectionMode::Continuous;
      Relative(c.transform(), body->transform(), p.relative);
    }
    out.push_back(p);
  }
  return out;
}

namespace {

std::unique_ptr<btCollisionShape> MakeShape(const Part& p) {
  const float* s = p.scale;
  switch (p.kind) {
    case 0:
      // A sphere can't be stretched, so the largest scale wins: radius 0.5 under scale (1, 3, 2)
      // gives 1.5.
      return std::make_unique<btSphereShape>(p.dims[0] * std::max({s[0], s[1], s[2]}));
    case 1: {
      // Bullet takes half extents: size 2 under scale 3 is 6 across, so 3 each way.
      btVector3 half = btVector3(p.dims[0] * s[0], p.dims[1] * s[1], p.dims[2] * s[2]) * 0.5f;
      auto box = std::make_unique<btBoxShape>(half);
      // Bullet keeps its margin inside the box: a wall thinner than two margins would turn
      // inside out, so thin boxes get a thinner margin.
      float thinnest = std::min({half.x(), half.y(), half.z()});
      // A wall 0.02 thick has a thinnest half extent of 0.01, so its margin is at most 0.005.
      box->setMargin(std::min(box->getMargin(), std::max(0.0f, thinnest * 0.5f)));
      return box;
    }
    case 2: {
      int axis = static_cast<int>(p.dims[2]);
      // The two axes across the capsule set its radius; for axis 1 they are 2 and 0.
      float radius = p.dims[0] * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      // Height counts the round caps, while Bullet wants just the straight part: height 2 with
      // radius 0.5 leaves 1. A height below two radii gives 0, which is a ball.
      float cylinder = std::max(0.0f, p.dims[1] * s[axis] - 2 * radius);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
    default:
      // The plane faces up its object's own y axis; the object's pose tilts and places it. Scale
      // has no influence on the shape.
      return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
  }
}

// The child's place in its body: its pose under the body's object, then its centre.
btTransform ChildPose(const Part& p) {
  btTransform rel = btTransform::getIdentity();
  // All four zero means Relative wrote nothing, so the child sits at the body's origin; an
  // all-zero quaternion would not be a valid rotation to build from.
  if (p.relative[6] != 0 || p.relative[3] != 0 || p.relative[4] != 0 || p.relative[5] != 0)
    rel = btTransform(btQuaternion(p.relative[3], p.relative[4], p.relative[5], p.relative[6]),
                      btVector3(p.relative[0], p.relative[1], p.relative[2]));
  // The centre is given in the collider's local units, so it is scaled by hand: centre 1 under
  // scale 2 lies 2 away.
  btVector3 center(p.center[0] * p.scale[0], p.center[1] * p.scale[1], p.center[2] * p.scale[2]);
  return rel * btTransform(btQuaternion::getIdentity(), center);
}

}  // namespace

// The world holds raw pointers to the objects, so each is taken out before `bodies` frees them.
// Rigid bodies have their own removal call because the dynamics world lists them separately.
void PhysicsWorld3D::Impl::ClearBodies() {
  for (auto& b : bodies) {
    if (auto* rb = btRigidBody::upcast(b->bullet.get()))
      world.removeRigidBody(rb);
    else
      world.removeCollisionObject(b->bullet.get());
  }
  bodies.clear();
}

// Makes all Bullet objects anew from `wanted`. First the Parts are grouped into Bodies, then each
// Body gets its Bullet object, once its compound is complete. Velocities survive because they live
// in the Rigidbody and Prepare pushes them in afterwards; contacts survive because they are keyed
// by collider id, so a pair still touching goes on as a stay.
void PhysicsWorld3D::Impl::Rebuild(const std::vector<Part>& wanted) {
  ClearBodies();
  parts = wanted;
  std::map<const Rigidbody*, Body*> byRigidbody;
  for (const Part& p : wanted) {
    Body* body = nullptr;
    // Solid colliders of one rigidbody share a Body through byRigidbody. Statics and triggers each
    // get their own and are never entered in that map, so a solid collider can't end up inside a
    // trigger's Body.
    bool alone = !p.body || p.trigger;
    if (!alone) {
      auto found = byRigidbody.find(p.body);
      if (found != byRigidbody.end()) body = found->second;
    }
    if (!body) {
      auto made = std::make_unique<Body>();
      body = made.get();
      bodies.push_back(std::move(made));
      body->compound = std::make_unique<btCompoundShape>();
      if (p.body) {
        body->rigidbody = Ref<Rigidbody>(const_cast<Rigidbody*>(p.body));
        body->object = Ref<SceneObject>(&p.body->sceneObject());
        body->layer = p.body->sceneObject().layer;
        body->dynamic = !p.kinematic && !p.trigger;
      } else {
        body->object = Ref<SceneObject>(&p.collider->sceneObject());
        body->layer = p.layer;
      }
      if (!alone) byRigidbody[p.body] = body;
    }
    // A trigger stands alone at its own object, so its pose is its collider's.
    Part placed = p;
    if (p.trigger) std::fill(placed.relative, placed.relative + 7, 0.0f);
    if (p.trigger) body->object = Ref<SceneObject>(&p.collider->sceneObject());
    body->shapes.push_back(MakeShape(placed));
    btTransform childPose = ChildPose(placed);
    // Records that the shape's origin differs from the object's, which rules out using the shape
    // without its compound below.
    if (!(childPose == btTransform::getIdentity())) body->offset = true;
    body->compound->addChildShape(childPose, body->shapes.back().get());
    body->colliders.emplace_back(const_cast<Collider*>(p.collider));
  }

  for (auto& b : bodies) {
    const Transform& t = b->object->transform();
    btTransform pose = PoseOf(t);
    // Bullet sweeps only convex shapes (continuous detection), so one collider at its
    // body's origin is used as it is, not as a compound of one.
    btCollisionShape* shape = b->compound.get();
    // A plane is not convex and so keeps its compound even when alone.
    if (b->shapes.size() == 1 && !b->offset && b->shapes[0]->isConvex()) shape = b->shapes[0].get();
    // The pose was just read, so with this stamp Prepare won't take it for a teleport.
    b->poseStamp = t.GetChangeStamp();
    Rigidbody* rb = b->rigidbody.get();
    bool trigger = b->colliders.size() == 1 && b->colliders[0]->isTrigger;
    if (rb && !trigger) {
      // Bullet treats mass 0 as immovable, which is what a kinematic body needs; only a dynamic
      // one gets a mass and an inertia.
      float mass = b->dynamic ? rb->EffectiveMass() : 0.0f;
      btVector3 inertia(0, 0, 0);
      if (b->dynamic) shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      info.m_startWorldTransform = pose;
      auto body = std::make_unique<btRigidBody>(info);
      if (!b->dynamic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet skips a pair when neither side is active. A body moved by code is kept awake so
        // that it still meets sleeping ones.
        body->setActivationState(DISABLE_DEACTIVATION);
      }
      if (b->dynamic && rb->collisionDetectionMode == CollisionDetectionMode::Continuous) {
        btVector3 center;
        btScalar radius = 0;
        shape->getBoundingSphere(center, radius);
        // With a bounding radius of 1, a move of more than 0.5 in one step is swept, using a ball
        // of radius 0.8; slower moves take the ordinary test.
        body->setCcdMotionThreshold(radius * 0.5f);
        body->setCcdSweptSphereRadius(radius * 0.8f);
      }
      // Set before the body is added, since adding can already run the overlap filter, which reads
      // the layer through this pointer. The address stays valid while `bodies` grows because each
      // Body is held by its own unique_ptr.
      body->setUserPointer(b.get());
      world.addRigidBody(body.get());
      if (b->dynamic) {
        // Must follow addRigidBody, which gives the body the world's gravity. The flag then stops
        // later changes of world gravity from overwriting the body's own value, so useGravity =
        // false holds.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(rb->useGravity ? ToBt(owner->gravity()) : btVector3(0, 0, 0));
      }
      b->bullet = std::move(body);
    } else {
      // Triggers and colliders without a rigidbody come here: plain collision objects, which
      // forces don't move.
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape);
      object->setWorldTransform(pose);
      int flags = object->getCollisionFlags();
      flags |= rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
      // Contacts are still found and can be reported, but nothing is pushed apart.
      if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      object->setCollisionFlags(flags);
      object->setActivationState(DISABLE_DEACTIVATION);
      object->setUserPointer(b.get());
      world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      if (rb || trigger) {
        // Moved by code: collides with dynamic bodies and other moving triggers' owners.
        object->getBroadphaseHandle()->m_collisionFilterGroup = btBroadphaseProxy::KinematicFilter;
        object->getBroadphaseHandle()->m_collisionFilterMask = btBroadphaseProxy::AllFilter;
      }
      b->bullet = std::move(object);
    }
  }
}

// Brings Bullet up to date with the scene. It moves no time forward and consumes nothing, so
// Raycast may call it any number of times before the next step.
void PhysicsWorld3D::Impl::Prepare() {
  std::vector<Part> wanted = ReadParts();
  if (wanted != parts) Rebuild(wanted);
  for (auto& b : bodies) {
    if (!b->object) continue;  // destroyed since the build; gone at the next rebuild
    const Transform& t = b->object->transform();
    uint64_t stamp = t.GetChangeStamp();
    btCollisionObject& o = *b->bullet;
    // A differing stamp means something other than WriteBack moved the object. Bodies that Bullet
    // itself moved were stamped again there and keep their simulated pose.
    if (stamp != b->poseStamp) {
      o.setWorldTransform(PoseOf(t));
      // Bullet derives a kinematic body's velocity from the gap between these two transforms;
      // making them equal leaves no gap from the jump.
      o.setInterpolationWorldTransform(o.getWorldTransform());
      o.activate(true);
      b->poseStamp = stamp;
    }
    if (!b->dynamic || !b->rigidbody) continue;
    Rigidbody& rb = *b->rigidbody;
    auto* body = btRigidBody::upcast(&o);
    btVector3 v = ToBt(rb.velocity_), w = ToBt(rb.angularVelocity_);
    // Sleeping bodies ignore velocity and force, so one is woken when code changed its velocity or
    // pushed it. Waking without such a reason would keep resting bodies from ever falling asleep.
    if (v != body->getLinearVelocity() || w != body->getAngularVelocity() ||
        !(rb.pendingForce_ == Vector3::zero()))
      body->activate(true);
    body->setLinearVelocity(v);
    body->setAngularVelocity(w);
    // Clearing first means a second Prepare before the step replaces the pending force and doesn't
    // add it twice.
    body->clearForces();
    body->applyCentralForce(ToBt(rb.pendingForce_));
  }
}

// Copies the outcome to dynamic bodies alone; kinematic ones are driven by their objects and must
// not be overwritten.
void PhysicsWorld3D::Impl::WriteBack() {
  for (auto& b : bodies) {
    if (!b->dynamic || !b->rigidbody || !b->object) continue;
    auto* body = btRigidBody::upcast(b->bullet.get());
    Rigidbody& rb = *b->rigidbody;
    rb.velocity_ = FromBt(body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(body->getAngularVelocity());
    // The force has now acted for one step. Code that wants a lasting push adds it again for each
    // step.
    rb.pendingForce_ = Vector3::zero();
    Transform& t = b->object->transform();
    const btTransform& pose = body->getWorldTransform();
    t.SetPosition(FromBt(pose.getOrigin()));
    t.SetRotation(FromBt(pose.getRotation()));
    // Taken after both setters, so these writes don't look like a teleport in the next Prepare.
    b->poseStamp = t.GetChangeStamp();
  }
}

namespace {

// Maps a Bullet child index to its collider. A shape used without a compound reports a negative
// index, which becomes 0, its single collider. Null if there is no such child or the collider has
// been destroyed.
Ref<Collider> ColliderAt(const btCollisionObject* o, int index) {
  auto* body = static_cast<Body*>(o->getUserPointer());
  if (!body || body->colliders.empty()) return nullptr;
  size_t i = index >= 0 ? static_cast<size_t>(index) : 0;
  return i < body->colliders.size() ? body->colliders[i] : nullptr;
}

// Linear velocity of the whole object, without the part that spin adds at the contact point; zero
// for statics and triggers.
Vector3 VelocityOf(const btCollisionObject* o) {
  const btRigidBody* rb = btRigidBody::upcast(o);
  return rb ? FromBt(rb->getLinearVelocity()) : Vector3::zero();
}

}  // namespace

// Reduces Bullet's contact points to one Contact per pair of colliders. It must run after the
// step, while the manifolds are current.
std::map<ContactKey, Contact> PhysicsWorld3D::Impl::FindContacts() {
  std::map<ContactKey, Contact> now;
  int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject* oa = manifold->getBody0();
    const btCollisionObject* ob = manifold->getBody1();
    for (int i = 0; i < manifold->getNumContacts(); ++i) {
      const btManifoldPoint& point = manifold->getContactPoint(i);
      // Manifolds also keep points where the shapes are near but still apart; a gap above 0.001
      // doesn't count as touching.
      if (point.getDistance() > 0.001f) continue;
      Ref<Collider> a = ColliderAt(oa, point.m_index0);
      Ref<Collider> b = ColliderAt(ob, point.m_index1);
      if (!a || !b || a.get() == b.get()) continue;
      // The broadphase compared the layers of whole bodies. A compound's child may sit on another
      // layer, so the colliders' own layers are asked before the contact is reported.
      if (!owner->Collides(a->sceneObject().layer, b->sceneObject().layer)) continue;
      Contact c{a,
                b,
                a->isTrigger || b->isTrigger,
                FromBt(point.getPositionWorldOnB()),
                FromBt(point.m_normalWorldOnB),
                VelocityOf(oa),
                VelocityOf(ob)};
      ContactKey key{a->GetInstanceID(), b->GetInstanceID()};
      // Everything that depends on the side is turned round with the key: ids 9 and 4 become {4,
      // 9}, the colliders and velocities swap, and the normal flips so that it still points from b
      // towards a.
      if (key.a > key.b) {
        std::swap(key.a, key.b);
        std::swap(c.a, c.b);
        std::swap(c.velocityA, c.velocityB);
        c.normalOnB = c.normalOnB * -1.0f;
      }
      // The first point found for a pair stands for it; try_emplace ignores further ones.
      now.try_emplace(key, c);
    }
  }
  return now;
}

namespace {

enum class ContactEvent { Enter, Stay, Exit };

// Every behaviour that hears about `self`'s contacts: those on its object, then those on
// its body's object when that differs.
std::vector<Ref<Behaviour>> Listeners(const Collider& self) {
  // Collected as Refs before any hook is called, so a hook that adds or destroys behaviours can't
  // disturb the loop in Tell.
  std::vector<Ref<Behaviour>> out;
  auto add = [&](const SceneObject& o) {
    for (Behaviour* b : o.GetComponents<Behaviour>()) out.emplace_back(b);
  };
  add(self.sceneObject());
  if (const Rigidbody* rb = self.attachedRigidbody();
      rb && &rb->sceneObject() != &self.sceneObject())
    add(rb->sceneObject());
  return out;
}

// Delivers one event to one side of the pair; Report calls it once for each side.
void Tell(const Ref<Collider>& self, const Ref<Collider>& other, const Contact& c, bool selfIsA,
          ContactEvent event) {
  // If either collider has been destroyed, neither side hears of the event, exits included.
  if (!self || !other) return;
  std::vector<Ref<Behaviour>> listeners = Listeners(*self);
  Collision collision;
  collision.collider = other;
  collision.rigidbody = other->attachedRigidbody();
  collision.gameObject = Ref<SceneObject>(&other->sceneObject());
  collision.name = other->sceneObject().name;
  collision.tag = other->sceneObject().tag;
  collision.point = c.point;
  // From the listener's view the normal points from the other collider towards itself, whichever
  // side of the key it is on.
  collision.normal = selfIsA ? c.normalOnB : c.normalOnB * -1.0f;
  // The other's velocity minus one's own: moving at (0, -5, 0) against something still gives (0,
  // 5, 0).
  collision.relativeVelocity = selfIsA ? c.velocityB - c.velocityA : c.velocityA - c.velocityB;
  for (const Ref<Behaviour>& listener : listeners) {
    // A hook may have destroyed anything, this collider or the other one included.
    if (!listener || !listener->isActiveAndEnabled() || !other) continue;
    Behaviour& b = *listener;
    if (c.trigger) {
      if (event == ContactEvent::Enter)
        Guarded("OnTriggerEnter", &b, [&] { b.OnTriggerEnter(*other); });
      if (event == ContactEvent::Exit)
        Guarded("OnTriggerExit", &b, [&] { b.OnTriggerExit(*other); });
      continue;
    }
    if (event == ContactEvent::Enter)
      Guarded("OnCollisionEnter", &b, [&] { b.OnCollisionEnter(collision); });
    else if (event == ContactEvent::Stay)
      Guarded("OnCollisionStay", &b, [&] { b.OnCollisionStay(collision); });
    else
      Guarded("OnCollisionExit", &b, [&] { b.OnCollisionExit(collision); });
  }
}

}  // namespace

// Compares this step's pairs with the last: in both is a stay, new is an enter, gone is an exit. A
// collider that was disabled while touching drops out of `now` and so gets its exit here, at the
// next step.
void PhysicsWorld3D::Impl::Report(const std::map<ContactKey, Contact>& now) {
  // Taken before any hook runs: hooks may destroy colliders, move bodies or ray cast.
  std::vector<std::pair<Contact, ContactEvent>> events;
  for (const auto& [key, c] : now)
    events.emplace_back(c, contacts.count(key) ? ContactEvent::Stay : ContactEvent::Enter);
  for (const auto& [key, c] : contacts)
    if (!now.count(key)) events.emplace_back(c, ContactEvent::Exit);
  // Updated before the hooks run, so whatever they do, the next step compares against this one.
  contacts = now;
  for (const auto& [c, event] : events) {
    // There is no stay hook for triggers, so building the listener lists would be wasted work.
    if (c.trigger && event == ContactEvent::Stay) continue;
    Tell(c.a, c.b, c, true, event);
    Tell(c.b, c.a, c, false, event);
  }
}

PhysicsWorld3D::PhysicsWorld3D()
    : impl_(std::make_unique<Impl>()), gravity_(Physics::kDefaultGravity) {
  // The overlap filter asks the owner for its layer matrix, so this is set before the filter is
  // installed.
  impl_->owner = this;
  // All bits set: at the start each layer collides with each other and with itself.
  std::fill(collides_, collides_ + 32, ~0u);
  impl_->world.getPairCache()->setOverlapFilterCallback(impl_.get());
  impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld3D::~PhysicsWorld3D() {
  // Impl's members go in reverse order, so `bodies` would be freed while the world still pointed
  // at them; emptying the world first avoids that.
  impl_->ClearBodies();
}

std::vector<PhaseSlot> PhysicsWorld3D::Phases() const {
  return {{FramePhase::FixedStep, system_order::kPhysics3D}};
}

void PhysicsWorld3D::RunPhase(FramePhase phase) {
  if (phase == FramePhase::FixedStep) Step(Time::fixedDeltaTime());
}

// Only lists the collider; its Bullet object appears at the next Prepare. The flag keeps a
// collider that is disabled and enabled again between two steps from being listed twice.
void PhysicsWorld3D::Add(Collider& collider) {
  if (collider.listed_) return;
  collider.listed_ = true;
  impl_->colliders.emplace_back(&collider);
}

void PhysicsWorld3D::SetGravity(const Vector3& g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  // Bodies opted out of world gravity when built, so the new value is handed to each dynamic one
  // that uses gravity.
  for (auto& b : impl_->bodies)
    if (auto* rb = btRigidBody::upcast(b->bullet.get());
        rb && b->dynamic && b->rigidbody && b->rigidbody->useGravity)
      rb->setGravity(ToBt(g));
}

void PhysicsWorld3D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (ignore) {
    // Both rows change so that the order of the arguments to Collides doesn't matter. Ignoring 3
    // and 5 clears bit 5 of row 3 and bit 3 of row 5.
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  } else {
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  }
  // Pairs already found stay in the pair cache; rebuilding makes the filter see them anew.
  impl_->parts.clear();
}

bool PhysicsWorld3D::Collides(int a, int b) const {
  // Layers outside 0 to 31 have no row and collide with everything; the test also keeps the shift
  // below in range.
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (collides_[a] & (1u << b)) != 0;
}

void PhysicsWorld3D::Step(float dt) {
  impl_->Prepare();
  // Zero substeps makes Bullet advance by exactly dt in one go, instead of dividing time into
  // steps of its own.
  impl_->world.stepSimulation(dt, 0);
  impl_->WriteBack();
  // Last, because hooks may read or change poses and velocities, which WriteBack would otherwise
  // overwrite.
  impl_->Report(impl_->FindContacts());
}

namespace {

// The nearest hit whose collider is alive and on an allowed layer; Bullet hands compound
// children one by one, with the child index as the triangle index.
struct NearestAllowed : btCollisionWorld::ClosestRayResultCallback {
  NearestAllowed(const btVector3& from, const btVector3& to, int mask)
      : ClosestRayResultCallback(from, to), layerMask(static_cast<uint32_t>(mask)) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    Ref<Collider> c = ColliderAt(r.m_collisionObject, index);
    // Returning the fraction unchanged leaves the ray's reach as it was, so a rejected collider
    // doesn't hide one behind it.
    if (!c) return m_closestHitFraction;
    int layer = c->sceneObject().layer;
    // A layer outside 0 to 31 has no bit in the mask and can't be hit. There is no test of
    // isTrigger, so triggers stop a ray as well.
    if (layer < 0 || layer > 31 || (layerMask & (1u << layer)) == 0) return m_closestHitFraction;
    hit = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  uint32_t layerMask;
  Ref<Collider> hit;
};

}  // namespace

bool PhysicsWorld3D::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                             float maxDistance, int layerMask) {
  hit = RaycastHit{};
  Vector3 d = direction.normalized();
  // Written as a negation so that a NaN distance is refused along with zero and negative ones.
  if (d == Vector3::zero() || !(maxDistance > 0)) return false;
  // Lets the ray see colliders enabled or moved since the last step.
  impl_->Prepare();
  // Prepare sets poses but not the bounding boxes by which the ray test finds its candidates.
  impl_->world.updateAabbs();
  // Bullet's ray tests lose precision over astronomic lengths; nothing lies that far.
  float length = std::min(maxDistance, 1e6f);
  btVector3 from = ToBt(origin), to = ToBt(origin + d * length);
  NearestAllowed callback(from, to, layerMask);
  impl_->world.rayTest(from, to, callback);
  if (!callback.hasHit() || !callback.hit) return false;
  hit.collider = callback.hit;
  hit.point = FromBt(callback.m_hitPointWorld);
  hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
  // The fraction is of the shortened ray, so it is scaled by `length`, not maxDistance: 0.25 of a
  // 40 long ray is 10.
  hit.distance = callback.m_closestHitFraction * length;
  return true;
}

// The public face.

namespace {
// Null when no engine is running. The callers below then report default gravity, no ignored layers
// and no hit, and drop changes.
PhysicsWorld3D* World() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<PhysicsWorld3D>() : nullptr;
}
}  // namespace

Vector3 Physics::gravity() {
  PhysicsWorld3D* w = World();
  return w ? w->gravity() : kDefaultGravity;
}
void Physics::SetGravity(const Vector3& g) {
  if (PhysicsWorld3D* w = World()) w->SetGravity(g);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld3D* w = World()) w->IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld3D* w = World();
  return w && !w->Collides(a, b);
}
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask) {
  PhysicsWorld3D* w = World();
  hit = RaycastHit{};
  return w && w->Raycast(origin, direction, hit, maxDistance, layerMask);
}

// Looked up afresh on each call, so a change of parent shows up in the next ReadParts.
Rigidbody* Collider::attachedRigidbody() const {
  return GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
  // Leaving needs no call: ReadParts drops colliders that are no longer enabled.
  if (PhysicsWorld3D* w = World()) w->Add(*this);
}

// Forces gather in pendingForce_ until a step has used them, while the two velocity modes change
// velocity_ at once and reach Bullet at the next Prepare. With mass 2, an Acceleration of 10 adds
// a force of 20 and an Impulse of 10 adds a velocity of 5. Kinematic bodies ignore all four.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      pendingForce_ += force * EffectiveMass();
      break;
    case ForceMode::Impulse:
      velocity_ += force * (1.0f / EffectiveMass());
      break;
    case ForceMode::VelocityChange:
      velocity_ += force;
      break;
  }
}

}  // namespace engine
