#include "engine/physics/physics_world_2d.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>

#include "engine/core/guard.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/runtime/engine.h"
#include "engine/time/time.h"

namespace engine {
namespace {

constexpr float kUnits = Physics2D::kUnitsPerMetre;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kFriction = 0.4f;
// How far (metres, radians) a child collider may drift against its body before its
// fixtures are rebuilt.
constexpr float kPoseTolerance = 1e-5f;

b2Vec2 ToMetres(const Vector2& v) {
  return b2Vec2(v.x / kUnits, v.y / kUnits);
}
Vector2 ToUnits(const b2Vec2& v) {
  return Vector2(v.x * kUnits, v.y * kUnits);
}

// An object's placement in the physics library: position in metres and its rotation
// about z.
b2Transform FrameOf(const Transform& t) {
  return Collider2D::PhysicsFrameOf(t);
}

b2BodyType ToBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

// The shape moved from the collider's frame into its body's (`rel`).
std::unique_ptr<b2Shape> Moved(const b2Shape& shape, const b2Transform& rel) {
  if (shape.GetType() == b2Shape::e_circle) {
    auto c = std::make_unique<b2CircleShape>(static_cast<const b2CircleShape&>(shape));
    c->m_p = b2Mul(rel, c->m_p);
    return c;
  }
  auto p = std::make_unique<b2PolygonShape>(static_cast<const b2PolygonShape&>(shape));
  for (int i = 0; i < p->m_count; ++i) {
    p->m_vertices[i] = b2Mul(rel, p->m_vertices[i]);
    p->m_normals[i] = b2Mul(rel.q, p->m_normals[i]);
  }
  p->m_centroid = b2Mul(rel, p->m_centroid);
  return p;
}

// The nearest body on the collider's object or above it, whatever its state.
Rigidbody2D* NearestBody(const Collider2D& c) {
  for (Transform* t = &c.transform(); t; t = t->parent())
    if (auto* rb = t->sceneObject().GetComponent<Rigidbody2D>()) return rb;
  return nullptr;
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

// Touch: a pair that started and ended within one step, reported as an enter and an exit.
enum class Kind { Enter, Stay, Exit, Touch };

}  // namespace

struct PhysicsWorld2D::Impl final : b2ContactListener {
  struct StaticBody {
    std::uint64_t key = 0;  // the object's instance id
    Ref<SceneObject> object;
    b2Body* body = nullptr;
    int users = 0;
    std::uint64_t stamp = 0;
  };
  struct ColliderRec {
    Ref<Collider2D> collider;
    std::vector<b2Fixture*> fixtures;
    b2Body* body = nullptr;      // the body its fixtures are on, if any
    Ref<Rigidbody2D> rigidbody;  // that body's component; none for an implicit static one
    StaticBody* implicit = nullptr;
    std::uint64_t stamp = 0;  // transform stamp at the last check
    std::size_t shapeKey = 0;
    Vector3 scale;
    b2Transform relative;
    // The behaviours its hooks go to, kept while the objects' component lists stay as
    // they were.
    std::vector<Ref<Behaviour>> targets;
    Ref<SceneObject> targetObjects[2];
    std::uint32_t targetVersions[2] = {0, 0};
  };
  struct BodyRec {
    Ref<Rigidbody2D> rb;
    b2Body* body = nullptr;
    std::uint64_t stamp = 0;
    b2Vec2 lastPosition;
    float lastAngle = 0;
  };
  // One pair of colliders, ids in key order (side 0 has the lower id).
  struct Pair {
    std::uint64_t generation = 0;
    Ref<Collider2D> side[2];
    Ref<Rigidbody2D> body[2];
    int touching = 0;      // fixture pairs the library reports touching
    bool overlap = false;  // found by the own trigger pass of this step
    bool reported = false;
    bool began = false;  // started since the last dispatch
    bool trigger = false;
    Vector2 velocity[2];                     // at the start, world units/s
    std::vector<ContactPoint2D> points;      // seen from side 0
    std::vector<Ref<Behaviour>> entered[2];  // behaviours of each side that heard the enter
  };
  struct Event {
    Kind kind;
    std::uint64_t key;
    std::uint64_t generation;
    bool trigger;
    Ref<Collider2D> side[2];
    Ref<Rigidbody2D> body[2];
    Vector2 velocity[2];
    std::vector<ContactPoint2D> points;
    std::vector<Ref<Behaviour>> entered[2];
  };

  b2World world{b2Vec2(0, -9.81f)};
  std::map<std::uint32_t, ColliderRec> colliders;
  std::map<std::uint32_t, BodyRec> bodies;
  std::map<std::uint64_t, std::unique_ptr<StaticBody>> statics;
  std::map<std::uint64_t, Pair> pairs;
  std::uint32_t nextColliderId = 1;
  std::uint32_t nextBodyId = 1;
  std::uint64_t nextGeneration = 1;
  // Counts pair removals while hooks run, so a pair found before a hook is looked up again
  // only when one may have gone.
  std::uint64_t pairsRemoved = 0;
  std::vector<Event> events;  // kept to spare a per-step allocation

  Impl() { world.SetContactListener(this); }
  ~Impl() override { world.SetContactListener(nullptr); }

  static std::uint32_t IdOf(b2Fixture* f) {
    return static_cast<std::uint32_t>(f->GetUserData().pointer);
  }

  // ---- contact listener: records only -------------------------------------------------

  Pair* PairFor(std::uint32_t a, std::uint32_t b, bool create) {
    if (a > b) std::swap(a, b);
    std::uint64_t key = PairKey(a, b);
    auto it = pairs.find(key);
    if (it != pairs.end()) return &it->second;
    if (!create) return nullptr;
    auto ra = colliders.find(a), rb = colliders.find(b);
    if (ra == colliders.end() || rb == colliders.end()) return nullptr;
    Pair& p = pairs[key];
    p.generation = nextGeneration++;
    p.side[0] = ra->second.collider;
    p.side[1] = rb->second.collider;
    p.body[0] = ra->second.rigidbody;
    p.body[1] = rb->second.rigidbody;
    return &p;
  }

  void Start(Pair& p, bool aFirst, const b2Body* a, const b2Body* b) {
    p.began = true;
    const b2Body* lo = aFirst ? a : b;
    const b2Body* hi = aFirst ? b : a;
    p.velocity[0] = ToUnits(lo->GetLinearVelocity());
    p.velocity[1] = ToUnits(hi->GetLinearVelocity());
  }

  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    std::uint32_t a = IdOf(fa), b = IdOf(fb);
    Pair* p = PairFor(a, b, true);
    if (!p) return;
    p->trigger = fa->IsSensor() || fb->IsSensor();
    bool fresh = p->touching == 0 && !p->overlap && !p->reported && !p->began;
    ++p->touching;
    if (!fresh) return;
    Start(*p, a < b, fa->GetBody(), fb->GetBody());
    p->points.clear();
    if (!p->trigger) AppendPoints(*p, contact, a < b);
  }

  void EndContact(b2Contact* contact) override {
    if (Pair* p = PairFor(IdOf(contact->GetFixtureA()), IdOf(contact->GetFixtureB()), false))
      p->touching = std::max(0, p->touching - 1);
  }

  static void AppendPoints(Pair& p, b2Contact* contact, bool aFirst) {
    int count = contact->GetManifold()->pointCount;
    if (count <= 0) return;
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    // The library's normal points from fixture A to B, so side 0 is pushed against it
    // when it is A.
    b2Vec2 n = aFirst ? -m.normal : m.normal;
    for (int i = 0; i < count; ++i)
      p.points.push_back({ToUnits(m.points[i]), Vector2(n.x, n.y), m.separations[i] * kUnits});
  }

  // ---- bodies and fixtures ------------------------------------------------------------

  void ApplyMass(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body || body->GetType() != b2_dynamicBody || !(rb.mass_ > 0)) return;
    b2MassData md;
    body->GetMassData(&md);
    if (md.mass > 0) md.I *= rb.mass_ / md.mass;
    md.mass = rb.mass_;
    body->SetMassData(&md);
  }

  void DestroyFixtures(ColliderRec& rec) {
    if (rec.body)
      for (b2Fixture* f : rec.fixtures) rec.body->DestroyFixture(f);
    rec.fixtures.clear();
    if (Rigidbody2D* rb = rec.rigidbody.get()) ApplyMass(*rb);
    if (rec.implicit && --rec.implicit->users == 0) {
      world.DestroyBody(rec.implicit->body);
      statics.erase(rec.implicit->key);
    }
    rec.implicit = nullptr;
    rec.body = nullptr;
    rec.rigidbody = nullptr;
  }

  StaticBody& StaticFor(SceneObject& object) {
    auto& slot = statics[object.GetInstanceID()];
    if (!slot) {
      slot = std::make_unique<StaticBody>();
      slot->key = object.GetInstanceID();
      slot->object = Ref<SceneObject>(&object);
      b2BodyDef def;
      def.type = b2_staticBody;
      b2Transform frame = FrameOf(object.transform());
      def.position = frame.p;
      def.angle = frame.q.GetAngle();
      slot->body = world.CreateBody(&def);
      slot->stamp = object.transform().GetChangeStamp();
    }
    return *slot;
  }

  void Build(std::uint32_t id, ColliderRec& rec, Collider2D& c, Rigidbody2D* rb, b2Body* target) {
    rec.body = target;
    for (const auto& shape : c.BuildShapes()) {
      std::unique_ptr<b2Shape> moved = Moved(*shape, rec.relative);
      b2FixtureDef def;
      def.shape = moved.get();
      def.density = 1.0f;
      def.friction = kFriction;
      def.isSensor = c.isTrigger;
      def.userData.pointer = id;
      rec.fixtures.push_back(target->CreateFixture(&def));
    }
    if (rb) ApplyMass(*rb);
  }

  // Brings one collider's fixtures in line with its component: the body it belongs to,
  // its shape fields, its scale and its place on that body.
  void SyncCollider(std::uint32_t id, ColliderRec& rec) {
    Collider2D* c = rec.collider.get();
    if (!c) return;
    Rigidbody2D* rb = NearestBody(*c);
    b2Body* target = nullptr;
    SceneObject& object = c->sceneObject();
    if (rb) {
      target = rb->body_;  // none while the body is out of the world
    } else {
      target = rec.implicit ? rec.implicit->body : nullptr;
    }
    bool wantsImplicit = rb == nullptr;
    bool sameOwner = wantsImplicit
                         ? rec.implicit != nullptr && rec.implicit->object.get() == &object
                         : rec.rigidbody.get() == rb && rec.body == target;
    std::size_t key = c->ShapeKey();
    std::uint64_t stamp = c->transform().GetChangeStamp();
    if (sameOwner && key == rec.shapeKey && stamp == rec.stamp) return;

    Vector3 scale = c->transform().lossyScale();
    b2Transform relative;
    relative.SetIdentity();
    if (rb && &rb->sceneObject() != &object)
      relative = b2MulT(FrameOf(rb->transform()), FrameOf(c->transform()));
    bool samePose =
        b2DistanceSquared(relative.p, rec.relative.p) <= kPoseTolerance * kPoseTolerance &&
        std::abs(relative.q.GetAngle() - rec.relative.q.GetAngle()) <= kPoseTolerance;
    rec.stamp = stamp;
    if (sameOwner && key == rec.shapeKey && scale == rec.scale && samePose) return;

    DestroyFixtures(rec);
    // Recorded even without a body to go on, so the next check finds nothing new.
    rec.rigidbody = rb ? Ref<Rigidbody2D>(rb) : Ref<Rigidbody2D>();
    rec.body = wantsImplicit ? nullptr : target;
    rec.shapeKey = key;
    rec.scale = scale;
    rec.relative = relative;
    if (wantsImplicit) {
      StaticBody& s = StaticFor(object);
      ++s.users;
      rec.implicit = &s;
      target = s.body;
    }
    if (target) Build(id, rec, *c, rb, target);
  }

  void CreateBody(std::uint32_t id, Rigidbody2D& rb) {
    b2BodyDef def;
    def.type = ToBox2D(rb.bodyType_);
    b2Transform frame = FrameOf(rb.transform());
    def.position = frame.p;
    def.angle = frame.q.GetAngle();
    def.linearVelocity = b2Vec2(rb.setMetres_.x, rb.setMetres_.y);
    def.angularVelocity = rb.angularVelocity_ * std::numbers::pi_v<float> / 180.0f;
    def.fixedRotation = rb.fixedRotation_;
    def.gravityScale = rb.gravityScale_;
    def.userData.pointer = id;
    rb.body_ = world.CreateBody(&def);
    ApplyMass(rb);  // its colliders join at the next step; until then it has no shape
    BodyRec& rec = bodies[id];
    rec.rb = Ref<Rigidbody2D>(&rb);
    rec.body = rb.body_;
    rec.stamp = rb.transform().GetChangeStamp();
    rec.lastPosition = def.position;
    rec.lastAngle = def.angle;
  }

  // ---- step ---------------------------------------------------------------------------

  void SyncBodies() {
    for (auto& [id, rec] : bodies) {
      Rigidbody2D* rb = rec.rb.get();
      if (!rb || !rec.body) continue;
      std::uint64_t stamp = rb->transform().GetChangeStamp();
      if (stamp == rec.stamp) continue;
      // Written by code since the last step: the body goes there.
      b2Transform frame = FrameOf(rb->transform());
      rec.body->SetTransform(frame.p, frame.q.GetAngle());
      rec.body->SetAwake(true);
      rec.lastPosition = frame.p;
      rec.lastAngle = frame.q.GetAngle();
      rec.stamp = stamp;
    }
    for (auto& [object, s] : statics) {
      SceneObject* o = s->object.get();
      if (!o) continue;
      std::uint64_t stamp = o->transform().GetChangeStamp();
      if (stamp == s->stamp) continue;
      b2Transform frame = FrameOf(o->transform());
      s->body->SetTransform(frame.p, frame.q.GetAngle());
      s->stamp = stamp;
    }
    for (auto& [id, rec] : colliders) SyncCollider(id, rec);
  }

  void WriteBack() {
    for (auto& [id, rec] : bodies) {
      Rigidbody2D* rb = rec.rb.get();
      if (!rb || !rec.body || rec.body->GetType() == b2_staticBody) continue;
      b2Vec2 p = rec.body->GetPosition();
      float angle = rec.body->GetAngle();
      if (p == rec.lastPosition && angle == rec.lastAngle) continue;
      Transform& t = rb->transform();
      Vector3 old = t.position();
      t.SetPosition(Vector3(p.x * kUnits, p.y * kUnits, old.z));
      if (angle != rec.lastAngle) {
        float degrees = (angle - rec.lastAngle) * 180.0f / std::numbers::pi_v<float>;
        t.SetRotation(Quaternion::AngleAxis(degrees, Vector3(0, 0, 1)) * t.rotation());
      }
      rec.lastPosition = p;
      rec.lastAngle = angle;
    }
    // After every write, so a body moved with its parent is not taken for one moved by code.
    for (auto& [id, rec] : bodies)
      if (Rigidbody2D* rb = rec.rb.get()) rec.stamp = rb->transform().GetChangeStamp();
    for (auto& [object, s] : statics)
      if (SceneObject* o = s->object.get()) s->stamp = o->transform().GetChangeStamp();
  }

  // The library pairs a trigger only with a dynamic body. Triggers between two bodies that
  // are not dynamic (a kinematic body dragged over a static mark) are found here, for
  // every fixture on a kinematic or static Rigidbody2D.
  struct OverlapQuery final : b2QueryCallback {
    Impl* impl;
    b2Fixture* self;
    bool ReportFixture(b2Fixture* other) override {
      if (other->GetBody() == self->GetBody() || other->GetBody()->GetType() == b2_dynamicBody)
        return true;
      if (!self->IsSensor() && !other->IsSensor()) return true;
      if (!b2TestOverlap(self->GetShape(), 0, other->GetShape(), 0, self->GetBody()->GetTransform(),
                         other->GetBody()->GetTransform()))
        return true;
      std::uint32_t a = IdOf(self), b = IdOf(other);
      Pair* p = impl->PairFor(a, b, true);
      if (!p) return true;
      p->trigger = true;
      if (p->touching == 0 && !p->overlap && !p->reported && !p->began) {
        impl->Start(*p, a < b, self->GetBody(), other->GetBody());
        p->points.clear();
      }
      p->overlap = true;
      return true;
    }
  };

  void OverlapPass() {
    for (auto& [key, p] : pairs) p.overlap = false;
    OverlapQuery query;
    query.impl = this;
    for (auto& [id, rec] : colliders) {
      if (!rec.rigidbody || !rec.body || rec.body->GetType() == b2_dynamicBody) continue;
      if (!rec.body->IsEnabled()) continue;
      for (b2Fixture* f : rec.fixtures) {
        query.self = f;
        world.QueryAABB(&query, f->GetAABB(0));
      }
    }
  }

  // The contact points of pairs still touching, as they stand after the step.
  void RefreshPoints() {
    for (auto& [key, p] : pairs)
      if (p.touching > 0 && !p.trigger) p.points.clear();
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
      if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())
        continue;
      std::uint32_t a = IdOf(c->GetFixtureA()), b = IdOf(c->GetFixtureB());
      if (Pair* p = PairFor(a, b, false)) AppendPoints(*p, c, a < b);
    }
  }

  static Event MakeEvent(Kind kind, std::uint64_t key, const Pair& p) {
    Event e{kind,
            key,
            p.generation,
            p.trigger,
            {p.side[0], p.side[1]},
            {p.body[0], p.body[1]},
            {p.velocity[0], p.velocity[1]},
            p.points,
            {}};
    // An exit outlives its pair: it carries who heard the enter.
    if (kind == Kind::Exit) {
      e.entered[0] = p.entered[0];
      e.entered[1] = p.entered[1];
    }
    return e;
  }

  void CollectEvents() {
    events.clear();
    for (auto it = pairs.begin(); it != pairs.end();) {
      Pair& p = it->second;
      bool touching = p.touching > 0 || p.overlap;
      if (touching) {
        events.push_back(MakeEvent(p.reported ? Kind::Stay : Kind::Enter, it->first, p));
        p.reported = true;
        p.began = false;
        ++it;
        continue;
      }
      if (p.reported)
        events.push_back(MakeEvent(Kind::Exit, it->first, p));
      else if (p.began)
        events.push_back(MakeEvent(Kind::Touch, it->first, p));
      it = pairs.erase(it);
    }
  }

  // The live pair of an enter or stay; none once it ended (inside an earlier hook).
  Pair* LivePair(const Event& e) {
    if (e.kind == Kind::Exit || e.kind == Kind::Touch) return nullptr;
    auto it = pairs.find(e.key);
    return it != pairs.end() && it->second.generation == e.generation ? &it->second : nullptr;
  }

  void Dispatch(std::vector<Event>& list) {
    for (const Event& e : list) {
      Pair* pair = LivePair(e);
      if (!pair && (e.kind == Kind::Enter || e.kind == Kind::Stay)) continue;
      std::uint64_t before = pairsRemoved;
      Call(e, 0, pair);
      if (before != pairsRemoved) {
        pair = LivePair(e);
        if (!pair && (e.kind == Kind::Enter || e.kind == Kind::Stay)) continue;
      }
      Call(e, 1, pair);
    }
  }

  static bool Holds(const std::vector<Ref<Behaviour>>& list, const Behaviour* b) {
    for (const Ref<Behaviour>& r : list)
      if (r.get() == b) return true;
    return false;
  }

  // `other` is set for triggers only.
  static void Invoke(Behaviour& b, Kind kind, Collider2D* other, const Collision2D& collision) {
    if (other) {
      switch (kind) {
        case Kind::Enter:
          Guarded("OnTriggerEnter2D", &b, [&] { b.OnTriggerEnter2D(*other); });
          break;
        case Kind::Stay:
          Guarded("OnTriggerStay2D", &b, [&] { b.OnTriggerStay2D(*other); });
          break;
        default:
          Guarded("OnTriggerExit2D", &b, [&] { b.OnTriggerExit2D(*other); });
          break;
      }
      return;
    }
    switch (kind) {
      case Kind::Enter:
        Guarded("OnCollisionEnter2D", &b, [&] { b.OnCollisionEnter2D(collision); });
        break;
      case Kind::Stay:
        Guarded("OnCollisionStay2D", &b, [&] { b.OnCollisionStay2D(collision); });
        break;
      default:
        Guarded("OnCollisionExit2D", &b, [&] { b.OnCollisionExit2D(collision); });
        break;
    }
  }

  // Every enabled, started behaviour on the side's collider object and, when the body sits
  // higher up, on the body's object. Like the frame hooks, none before its Start (which
  // may set up what a hook uses); each behaviour sees a pair's enter before its stays and
  // exit, so one that starts (or is enabled) while the pair touches gets the enter then.
  // The behaviours whose types define contact hooks, enabled or not, on the collider's
  // object and, when its body sits higher up, on the body's object; a copy, since hooks
  // may change the objects.
  void TargetsOf(std::uint32_t id, Collider2D& self, Rigidbody2D* eventBody,
                 std::vector<Ref<Behaviour>>& out) {
    auto it = colliders.find(id);
    ColliderRec* rec = it != colliders.end() ? &it->second : nullptr;
    // The pair's body: the one it touched with, also when it just left the world.
    Rigidbody2D* rb = eventBody;
    const SceneObject* objects[2] = {&self.sceneObject(), nullptr};
    if (rb && &rb->sceneObject() != &self.sceneObject()) objects[1] = &rb->sceneObject();
    std::uint32_t versions[2] = {objects[0]->componentsVersion(),
                                 objects[1] ? objects[1]->componentsVersion() : 0};
    bool valid = rec && rec->targetObjects[0].get() == objects[0] &&
                 rec->targetObjects[1].get() == objects[1] &&
                 rec->targetVersions[0] == versions[0] && rec->targetVersions[1] == versions[1];
    if (valid) {
      out = rec->targets;
      return;
    }
    out.clear();
    for (const SceneObject* object : objects) {
      if (!object) continue;
      for (auto& c : object->components())
        if (detail::DefinesHooks(*c, detail::kContactHooks2D))
          if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
    }
    if (!rec) return;
    rec->targets = out;
    for (int i = 0; i < 2; ++i) {
      rec->targetObjects[i] = Ref<SceneObject>(const_cast<SceneObject*>(objects[i]));
      rec->targetVersions[i] = versions[i];
    }
  }

  // `pair`: the event's live pair (enter and stay), found by the caller just now.
  void Call(const Event& e, int side, Pair* pair) {
    Collider2D* self = e.side[side].get();
    if (!self) return;
    Collider2D* other = e.side[1 - side].get();
    if (e.trigger && !other) return;
    Collision2D collision;
    if (!e.trigger) {
      collision.collider = e.side[1 - side];
      collision.otherCollider = e.side[side];
      collision.rigidbody = e.body[1 - side];
      collision.otherRigidbody = e.body[side];
      if (other) collision.gameObject = Ref<SceneObject>(&other->sceneObject());
      collision.relativeVelocity = e.velocity[1 - side] - e.velocity[side];
      collision.contacts = e.points;
      if (side == 1)
        for (ContactPoint2D& c : collision.contacts) c.normal = Vector2(-c.normal.x, -c.normal.y);
    }
    auto lo = static_cast<std::uint32_t>(e.key >> 32);
    auto hi = static_cast<std::uint32_t>(e.key & 0xffffffffu);
    std::vector<Ref<Behaviour>> targets;
    TargetsOf(side == 0 ? lo : hi, *self, e.body[side].get(), targets);
    Ref<Collider2D> otherRef = e.side[1 - side];
    std::uint64_t seen = pairsRemoved;
    for (const Ref<Behaviour>& ref : targets) {
      Behaviour* b = ref.get();
      if (!b || !b->isActiveAndEnabled() || !b->HasStarted()) continue;
      Collider2D* o = e.trigger ? otherRef.get() : nullptr;
      if (e.trigger && !o) return;
      Kind kind = e.kind;
      if (kind == Kind::Touch) {
        Invoke(*b, Kind::Enter, o, collision);
        o = e.trigger ? otherRef.get() : nullptr;
        if (ref && b->isActiveAndEnabled() && (o || !e.trigger))
          Invoke(*b, Kind::Exit, o, collision);
        continue;
      }
      if (kind == Kind::Exit) {
        if (Holds(e.entered[side], b)) Invoke(*b, kind, o, collision);
        continue;
      }
      if (seen != pairsRemoved) {
        pair = LivePair(e);
        seen = pairsRemoved;
      }
      if (!pair) return;  // ended inside an earlier hook, which reported the exits
      if (!Holds(pair->entered[side], b)) {
        pair->entered[side].push_back(ref);
        kind = Kind::Enter;
      }
      Invoke(*b, kind, o, collision);
    }
  }

  // Ends, with their exit hooks now, the reported pairs of colliders that just left the
  // world; pairs that never reached a hook end silently.
  void EndPairsOf(const std::vector<std::uint32_t>& ids) {
    std::vector<Event> exits;
    for (auto it = pairs.begin(); it != pairs.end();) {
      auto lo = static_cast<std::uint32_t>(it->first >> 32);
      auto hi = static_cast<std::uint32_t>(it->first & 0xffffffffu);
      bool hit = false;
      for (std::uint32_t id : ids) hit = hit || id == lo || id == hi;
      if (!hit) {
        ++it;
        continue;
      }
      if (it->second.reported) {
        exits.push_back(MakeEvent(Kind::Exit, it->first, it->second));
        exits.back().points.clear();
      }
      it = pairs.erase(it);
      ++pairsRemoved;
    }
    Dispatch(exits);
  }
};

PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld2D::~PhysicsWorld2D() {
  // Components outlive the world at engine shutdown: they must not reach its bodies.
  for (auto& [id, rec] : impl_->bodies)
    if (Rigidbody2D* rb = rec.rb.get()) rb->body_ = nullptr;
  for (auto& [id, rec] : impl_->colliders)
    if (Collider2D* c = rec.collider.get()) c->physicsId_ = 0;
}

PhysicsWorld2D* PhysicsWorld2D::Get() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<PhysicsWorld2D>() : nullptr;
}

PhysicsWorld2D* PhysicsWorld2D::Find() {
  Engine* engine = Engine::Current();
  return engine ? engine->FindSystem<PhysicsWorld2D>() : nullptr;
}

std::vector<PhaseSlot> PhysicsWorld2D::Phases() const {
  return {{FramePhase::FixedStep, system_order::kPhysics2D}};
}

void PhysicsWorld2D::RunPhase(FramePhase phase) {
  if (phase == FramePhase::FixedStep) Step(Time::fixedDeltaTime());
}

void PhysicsWorld2D::Step(float seconds) {
  Impl& w = *impl_;
  w.SyncBodies();
  const b2Vec2 gravity = ToMetres(Physics2D::gravity());
  const b2Vec2 before = w.world.GetGravity();
  if (gravity.x != before.x || gravity.y != before.y) {
    w.world.SetGravity(gravity);
    // A body that fell asleep under the old gravity would never feel the new one (a tilt
    // scene turning the gravity under characters at rest).
    for (b2Body* b = w.world.GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
  }
  w.world.Step(seconds, kVelocityIterations, kPositionIterations);
  w.WriteBack();
  w.OverlapPass();
  w.RefreshPoints();
  w.CollectEvents();
  std::vector<Impl::Event> list = std::move(w.events);
  w.Dispatch(list);
  list.clear();
  w.events = std::move(list);
}

void PhysicsWorld2D::AddCollider(Collider2D& collider) {
  if (collider.physicsId_ != 0) return;
  std::uint32_t id = impl_->nextColliderId++;
  collider.physicsId_ = id;
  Impl::ColliderRec& rec = impl_->colliders[id];
  rec.collider = Ref<Collider2D>(&collider);
  rec.relative.SetIdentity();
}

void PhysicsWorld2D::RemoveCollider(Collider2D& collider) {
  std::uint32_t id = collider.physicsId_;
  if (id == 0) return;
  collider.physicsId_ = 0;
  auto it = impl_->colliders.find(id);
  if (it == impl_->colliders.end()) return;
  impl_->DestroyFixtures(it->second);
  impl_->colliders.erase(it);
  impl_->EndPairsOf({id});
}

void PhysicsWorld2D::AddBody(Rigidbody2D& body) {
  if (body.body_ || !body.simulated_) return;
  impl_->CreateBody(impl_->nextBodyId++, body);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D& body) {
  if (!body.body_) return;
  Impl& w = *impl_;
  // Keep what the body was doing, for when it comes back.
  b2Vec2 v = body.body_->GetLinearVelocity();
  if (v.x != body.setMetres_.x || v.y != body.setMetres_.y) {
    body.velocity_ = ToUnits(v);
    body.setMetres_ = Vector2(v.x, v.y);
  }
  body.angularVelocity_ = body.body_->GetAngularVelocity() * 180.0f / std::numbers::pi_v<float>;
  std::vector<std::uint32_t> ids;
  for (auto& [id, rec] : w.colliders) {
    if (rec.body != body.body_) continue;
    w.DestroyFixtures(rec);
    ids.push_back(id);
  }
  for (auto it = w.bodies.begin(); it != w.bodies.end(); ++it) {
    if (it->second.body != body.body_) continue;
    w.bodies.erase(it);
    break;
  }
  w.world.DestroyBody(body.body_);
  body.body_ = nullptr;
  w.EndPairsOf(ids);
}

void PhysicsWorld2D::BodyChanged(Rigidbody2D& body) {
  b2Body* b = body.body_;
  if (!b) return;
  b2BodyType type = ToBox2D(body.bodyType_);
  if (b->GetType() != type) {
    b2Vec2 v = b->GetLinearVelocity();
    float av = b->GetAngularVelocity();
    b->SetType(type);
    if (type != b2_staticBody) {
      b->SetLinearVelocity(v);
      b->SetAngularVelocity(av);
    }
  }
  impl_->ApplyMass(body);
}

int PhysicsWorld2D::bodyCount() const {
  return impl_->world.GetBodyCount();
}

}  // namespace engine
