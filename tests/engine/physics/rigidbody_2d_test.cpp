/*
 * Checks 2D rigid bodies end to end: colliders and bodies go onto scene objects, a test world is
 * stepped frame by frame, and positions, velocities and recorded contact hooks are compared with
 * values worked out by hand. With the shared options a frame is one physics step of 0.02 s, so a
 * steady body travels velocity × 0.02 × steps. Gravity is shared state that outlives no world:
 * constructing one puts the default back, so a test that builds its own world sets gravity
 * afterwards. Contacts are read from a recording behaviour attached to an object, whose list keeps
 * the order in which hooks arrived.
 */
#include "engine/physics/rigidbody_2d.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_description.h"
#include "engine/core/type_registry.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/register_physics_types.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// Writes down every contact hook it receives, with what it saw of the other side.
struct Hit {
  // Names and tags are stored as copies, so a record can still be read after the object it
  // describes has been destroyed.
  std::string hook;
  std::string other;  // the other collider's object
  std::string tag;
  Vector2 relativeVelocity;
  int contacts = 0;
};

// Hits are appended as the hooks run, so front() is the first hook heard and back() the latest.
// Tests rely on that to check order as well as counts.
class Recorder : public Behaviour {
 public:
  std::vector<Hit> hits;
  int Count(const std::string& hook) const {
    int n = 0;
    // The comparison yields 0 or 1, so the sum is the number of hits with that hook name.
    for (const Hit& h : hits) n += h.hook == hook;
    return n;
  }
  void OnCollisionEnter2D(const Collision2D& c) override { Add("CollisionEnter", c); }
  void OnCollisionStay2D(const Collision2D& c) override { Add("CollisionStay", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", c); }
  void OnTriggerEnter2D(Collider2D& other) override { Add("TriggerEnter", other); }
  void OnTriggerStay2D(Collider2D& other) override { Add("TriggerStay", other); }
  void OnTriggerExit2D(Collider2D& other) override { Add("TriggerExit", other); }

 private:
  void Add(const std::string& hook, const Collision2D& c) {
    // Reading the other side proves it is still there (a sanitizer build would catch it).
    std::string other = c.gameObject ? c.gameObject->name : "";
    // The tag stays empty for collisions, so only trigger hits can be checked by tag.
    hits.push_back({hook, other, "", c.relativeVelocity, static_cast<int>(c.contacts.size())});
  }
  void Add(const std::string& hook, Collider2D& other) {
    // A trigger hook is handed just the other collider, so velocity and contact count are stored
    // as zero.
    hits.push_back({hook, other.sceneObject().name, other.tag(), {}, 0});
  }
};

// Tests count time in frames with these options: Step(50) is one second and Step(5) a tenth of
// one.
testing::WorldOptions OneStepPerFrame() {
  testing::WorldOptions options;
  options.frameDelta = 0.02;  // each frame runs exactly one physics step
  return options;
}

class Rigidbody2DTest : public ::testing::Test {
 protected:
  testing::World world{OneStepPerFrame()};

  // Adds no Rigidbody2D, so the box is a static collider unless a test gives it a body. Size is
  // the full extent: a box at y 0 with height 20 has its top at 10.
  SceneObject* Box(const std::string& name, Vector2 at, Vector2 size, float degrees = 0) {
    SceneObject* o = world.Create(name);
    o->transform().SetPosition({at.x, at.y, 0});
    o->transform().SetRotation(Quaternion::Euler(0, 0, degrees));
    o->AddComponent<BoxCollider2D>()->size = size;
    return o;
  }
  // Puts a circle collider and a body on the same object. A ball resting on a floor whose top is
  // at 10 therefore has its centre at 10 + radius, which is 20 for the default radius.
  Rigidbody2D* Ball(const std::string& name, Vector2 at, float radius = 10,
                    RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    SceneObject* o = world.Create(name);
    o->transform().SetPosition({at.x, at.y, 0});
    o->AddComponent<CircleCollider2D>()->radius = radius;
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    return rb;
  }
  static float Y(const Rigidbody2D* rb) { return rb->transform().position().y; }
  static float X(const Rigidbody2D* rb) { return rb->transform().position().x; }
};

TEST_F(Rigidbody2DTest, FallsUnderTheDefaultGravityInWorldUnits) {
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
  Rigidbody2D* rb = Ball("Ball", {0, 0});
  // Because each step updates velocity before position, the drop is 9.81 × 0.02² × (1 + 2 + … +
  // 50) = 5.003. The exact formula would give 4.905, which lies outside the tolerance.
  world.Step(50);  // one second
  EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3);
  EXPECT_NEAR(rb->velocity().x, 0, 1e-6);
  // Half of g t² under the library's integrator (velocity first, then position).
  EXPECT_NEAR(Y(rb), -0.5f * 9.81f * (1 + 0.02f), 1e-2);
  // The simulation is two-dimensional and must leave the depth set by code untouched.
  EXPECT_EQ(rb->transform().position().z, 0);
}

TEST_F(Rigidbody2DTest, LandsOnAStaticBoxAndRestsWithAStayEveryStep) {
  // At 981 units/s² the 80-unit fall takes about 0.4 s, or 20 steps, which leaves some 80 of the
  // 100 steps for the ball to settle.
  Physics2D::SetGravity({0, -981});
  Box("Floor", {0, 0}, {400, 20})->AddComponent<Recorder>();
  Rigidbody2D* rb = Ball("Ball", {0, 100});
  auto* ball = rb->sceneObject().AddComponent<Recorder>();
  world.Step(100);
  EXPECT_NEAR(Y(rb), 20, 1.0);  // floor top at 10, radius 10
  EXPECT_NEAR(rb->velocity().y, 0, 1.0);
  EXPECT_EQ(ball->Count("CollisionEnter"), 1);
  // One enter and no exit mean the contact held from landing onwards, without a bounce that broke
  // it.
  EXPECT_EQ(ball->Count("CollisionExit"), 0);
  ASSERT_FALSE(ball->hits.empty());
  EXPECT_EQ(ball->hits[0].other, "Floor");
  EXPECT_GE(ball->hits[0].contacts, 1);
  // Taken as a baseline because the number of stays so far depends on the step of landing. From
  // here the count must grow by exactly one per step.
  int stays = ball->Count("CollisionStay");
  world.Step(10);
  EXPECT_EQ(ball->Count("CollisionStay"), stays + 10) << "also once the body sleeps";
}

TEST_F(Rigidbody2DTest, VelocityInWorldUnitsIsKeptWithoutForces) {
  struct Case {
    RigidbodyType2D type;
    bool wall;  // a static box across the path
  };
  // The kinematic mover must cross the wall, which spans x 190 to 210, as if it were not there,
  // since static colliders do not stop kinematic bodies. The dynamic mover gets a free path
  // because a wall would stop it.
  for (Case c : {Case{RigidbodyType2D::Kinematic, true}, Case{RigidbodyType2D::Dynamic, false},
                 Case{RigidbodyType2D::Kinematic, false}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    testing::World w(OneStepPerFrame());
    // Has to follow the construction of the world above, which resets gravity to its default.
    Physics2D::SetGravity({0, 0});
    if (c.wall) Box("Wall", {200, 0}, {20, 400});
    Rigidbody2D* rb = Ball("Mover", {0, 0}, 10, c.type);
    rb->SetVelocity({235, 0});
    EXPECT_EQ(rb->velocity(), Vector2(235, 0));
    w.Step(100);  // two seconds
    EXPECT_NEAR(rb->velocity().x, 235, 1e-3);
    // 235 units/s over 100 steps of 0.02 s is 470 units.
    EXPECT_NEAR(X(rb), 470, 0.05);
  }
}

TEST_F(Rigidbody2DTest, AKinematicBodyMovedByScriptPushesADynamicOne) {
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* pusher = Ball("Pusher", {0, 0}, 20, RigidbodyType2D::Kinematic);
  Rigidbody2D* crate = Ball("Crate", {60, 0}, 20);
  auto* seen = crate->sceneObject().AddComponent<Recorder>();
  for (int i = 0; i < 50; ++i) {
    pusher->SetVelocity({200, 0});  // as a script does every frame
    world.Step();
  }
  EXPECT_NEAR(X(pusher), 200, 0.1);
  // The pusher ends at 200 and the two radii add up to 40, so a crate in front of it sits at 240
  // or beyond. Using 39 tolerates one unit of overlap.
  EXPECT_GT(X(crate), 200 + 39) << "pushed ahead of the pusher";
  // More than one enter is accepted, because the crate may run ahead of the pusher and be caught
  // again.
  ASSERT_GE(seen->Count("CollisionEnter"), 1);
  EXPECT_EQ(seen->hits[0].other, "Pusher");
}

// In each case exactly one of the two colliders is a trigger and at least the mover has a body.
// The cases vary which side is the trigger, the type of the mover and whether the mark has a body,
// and the hooks must come out the same.
TEST_F(Rigidbody2DTest, TriggersReportEnterAndExitOnceWithTheOthersTag) {
  struct Case {
    const char* name;
    RigidbodyType2D mover;  // the moving object's body
    bool moverIsTrigger;
    bool markHasBody;  // the mark carries a static Rigidbody2D rather than none
  };
  const Case cases[] = {
      {"dynamic through a static trigger", RigidbodyType2D::Dynamic, false, false},
      {"kinematic through a static trigger", RigidbodyType2D::Kinematic, false, false},
      {"kinematic trigger over a static collider", RigidbodyType2D::Kinematic, true, false},
      {"kinematic through a trigger with a static body", RigidbodyType2D::Kinematic, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::World w(OneStepPerFrame());
    Physics2D::SetGravity({0, 0});
    SceneObject* mark = Box("Mark", {100, 0}, {40, 40});
    mark->tag = "FallingAnimation";
    // Gives the trigger flag to whichever side the mover does not have it on.
    mark->GetComponent<BoxCollider2D>()->isTrigger = !c.moverIsTrigger;
    if (c.markHasBody) mark->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    auto* markSeen = mark->AddComponent<Recorder>();
    Rigidbody2D* mover = Ball("Mover", {0, 0}, 10, c.mover);
    mover->sceneObject().tag = "Player";
    mover->GetComponent<CircleCollider2D>()->isTrigger = c.moverIsTrigger;
    auto* moverSeen = mover->sceneObject().AddComponent<Recorder>();
    // The mover covers 4 units a step. The mark spans x 80 to 120, so a ball of radius 10 overlaps
    // it while its centre is between 70 and 130, about 15 steps, enough for several stays between
    // enter and exit.
    mover->SetVelocity({200, 0});
    w.Step(100);
    // Unhindered travel is 400 units, so passing 300 shows that the trigger did not block the
    // mover.
    EXPECT_GT(X(mover), 300);
    EXPECT_EQ(moverSeen->Count("TriggerEnter"), 1);
    EXPECT_EQ(moverSeen->Count("TriggerExit"), 1);
    EXPECT_GT(moverSeen->Count("TriggerStay"), 0);
    EXPECT_EQ(moverSeen->Count("CollisionEnter"), 0);
    ASSERT_FALSE(moverSeen->hits.empty());
    EXPECT_EQ(moverSeen->hits.front().tag, "FallingAnimation");
    EXPECT_EQ(moverSeen->hits.front().hook, "TriggerEnter");
    EXPECT_EQ(moverSeen->hits.back().hook, "TriggerExit");
    EXPECT_EQ(markSeen->Count("TriggerEnter"), 1);
    EXPECT_EQ(markSeen->Count("TriggerExit"), 1);
    EXPECT_EQ(markSeen->hits.front().tag, "Player");
  }
}

TEST_F(Rigidbody2DTest, TwoStaticCollidersWithoutABodyNeverPair) {
  // A covers x -20 to 20 and B covers -10 to 30, so they do overlap. The absence of hooks comes
  // from neither having a body, not from distance.
  Box("A", {0, 0}, {40, 40})->GetComponent<BoxCollider2D>()->isTrigger = true;
  auto* seen = Box("B", {10, 0}, {40, 40})->AddComponent<Recorder>();
  world.Step(5);
  EXPECT_TRUE(seen->hits.empty());
}

TEST_F(Rigidbody2DTest, AHardHitReportsTheRelativeVelocityAtItsStart) {
  Physics2D::SetGravity({0, 0});
  auto* floorSeen = Box("Floor", {0, 0}, {400, 20})->AddComponent<Recorder>();
  Rigidbody2D* rb = Ball("Ball", {0, 100});
  auto* ballSeen = rb->sceneObject().AddComponent<Recorder>();
  // Contact begins with the centre at y 20, so the ball crosses 80 units at 10 a step and hits
  // after about eight steps.
  rb->SetVelocity({0, -500});
  world.Step(50);
  ASSERT_GE(ballSeen->hits.size(), 1u);
  EXPECT_EQ(ballSeen->hits[0].hook, "CollisionEnter");
  // The ball is stopped by the hit, yet the hook sees the speed it came in with.
  EXPECT_NEAR(rb->velocity().y, 0, 1);
  // The value is the other side's velocity minus one's own: 0 - (-500) = 500 for the ball, and
  // -500 - 0 = -500 for the floor. The two sides see opposite signs.
  EXPECT_NEAR(ballSeen->hits[0].relativeVelocity.y, 500, 1e-2);
  EXPECT_NEAR(ballSeen->hits[0].relativeVelocity.x, 0, 1e-3);
  ASSERT_GE(floorSeen->hits.size(), 1u);
  EXPECT_NEAR(floorSeen->hits[0].relativeVelocity.y, -500, 1e-2);
}

TEST_F(Rigidbody2DTest, TransformWrittenByCodeTeleportsTheBodyBeforeTheNextStep) {
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* rb = Ball("Ball", {0, 0});
  rb->SetVelocity({50, 0});
  world.Step(10);
  EXPECT_NEAR(X(rb), 10, 1e-3);
  // Position and rotation are both written between steps, so the next step must pick them up
  // before it moves the body: -300 + 50 × 0.02 = -299. The depth of 7 has to survive as well.
  rb->transform().SetPosition({-300, 40, 7});
  rb->transform().SetRotation(Quaternion::Euler(0, 0, 30));
  world.Step();
  EXPECT_NEAR(X(rb), -299, 1e-3) << "moved from where code put it, velocity kept";
  EXPECT_NEAR(Y(rb), 40, 1e-3);
  EXPECT_EQ(rb->transform().position().z, 7);
  EXPECT_NEAR(rb->transform().eulerAngles().z, 30, 1e-3);

  // A static collider moved by code moves too: the ball now runs into it.
  SceneObject* wall = Box("Wall", {500, 500}, {20, 400});
  // Lets the wall enter the simulation at its first place, so that the write below moves an
  // existing collider instead of setting where it is created.
  world.Step();
  wall->transform().SetPosition({-200, 40, 0});
  world.Step(150);
  // The wall's left face is at -210, which stops the ball's centre near -220. Had the wall stayed
  // behind, 150 steps at 1 unit each would have carried the ball from -298 to -148.
  EXPECT_LT(X(rb), -200);
}

TEST_F(Rigidbody2DTest, FixedRotationKeepsABodyLevelOnASlope) {
  for (bool fixed : {false, true}) {
    SCOPED_TRACE(fixed);
    testing::World w(OneStepPerFrame());
    Physics2D::SetGravity({0, -981});
    // Turned by -30 degrees, so a cart that is free to rotate settles to a similar tilt while one
    // with fixed rotation stays level.
    Box("Ramp", {0, 0}, {1000, 20}, -30);
    SceneObject* cart = Box("Cart", {0, 150}, {200, 90});
    auto* rb = cart->AddComponent<Rigidbody2D>();
    rb->SetFixedRotation(fixed);
    w.Step(50);
    float z = cart->transform().eulerAngles().z;
    // Euler angles here can come back as 0 to 360, so a lean of -30 reads as 330. Folding it gives
    // 360 - 330 = 30, whichever way the cart leans.
    float tilt = z > 180 ? 360 - z : z;
    if (fixed)
      EXPECT_NEAR(tilt, 0, 1e-3);
    else
      EXPECT_GT(tilt, 20);
  }
}

TEST_F(Rigidbody2DTest, GravityWrittenBetweenStepsAppliesAtTheNextStep) {
  Rigidbody2D* rb = Ball("Ball", {0, 0});
  Physics2D::SetGravity({50, 0});
  world.Step();
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4);  // 50 units/s² for 0.02 s
  EXPECT_NEAR(rb->velocity().y, 0, 1e-6);
  // Scale 2 has no effect while gravity is zero, so the x velocity stays at 1. With gravity -100
  // the following step adds -100 × 2 × 0.02 = -4.
  rb->SetGravityScale(2);
  Physics2D::SetGravity({0, 0});
  world.Step();
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4);
  Physics2D::SetGravity({0, -100});
  world.Step();
  EXPECT_NEAR(rb->velocity().y, -4, 1e-4);
}

TEST_F(Rigidbody2DTest, ABodyAsleepOnTheFloorFeelsAGravityTurnedSideways) {
  Physics2D::SetGravity({0, -981});
  Box("Floor", {0, 0}, {4000, 20});
  // Starts exactly in contact, the floor's top at 10 plus the radius of 10, so the body has
  // nothing to do but come to rest.
  Rigidbody2D* rb = Ball("Ball", {0, 20});
  world.Step(150);  // three seconds at rest: the library has put the body to sleep
  EXPECT_NEAR(X(rb), 0, 1e-3);
  // A sleeping body is not moved by the solver, so the change of gravity has to wake it. Without
  // friction it would travel about 50 units in the second that follows, and the limit of 20 leaves
  // room for friction and rolling.
  Physics2D::SetGravity({100, -5});
  world.Step(50);
  EXPECT_GT(X(rb), 20) << "rolls along the floor";
}

TEST_F(Rigidbody2DTest, AKinematicSwitchLetsABodyFallThroughTheLevel) {
  Physics2D::SetGravity({0, -981});
  Box("Floor", {0, 0}, {400, 20});
  Rigidbody2D* rb = Ball("Ball", {0, 40});
  auto* seen = rb->sceneObject().AddComponent<Recorder>();
  world.Step(50);
  EXPECT_NEAR(Y(rb), 20, 1);
  rb->SetIsKinematic(true);
  EXPECT_TRUE(rb->isKinematic());
  rb->SetVelocity({0, -200});
  world.Step(25);
  // 25 steps at -200 units/s move the ball 100 units, from 20 down to -80.
  EXPECT_NEAR(Y(rb), 20 - 100, 1.5) << "no gravity, no floor: only its velocity";
  // A kinematic body forms no contact with a static one, so the switch ends the resting contact
  // and the exit is reported once.
  EXPECT_EQ(seen->Count("CollisionExit"), 1);
  rb->SetIsKinematic(false);
  // Read before another step runs, so this is the velocity carried across the switch and not one
  // that gravity has changed.
  EXPECT_NEAR(rb->velocity().y, -200, 1e-3) << "the switch back keeps the velocity";
}

TEST_F(Rigidbody2DTest, MassSetsTheResponseToForcesAndImpulses) {
  Physics2D::SetGravity({0, 0});
  // A radius of 60 against 10 would make this the heavier ball if mass followed the area. The
  // balls are 500 apart, so they never touch.
  Rigidbody2D* light = Ball("Light", {0, 0}, 60);
  Rigidbody2D* heavy = Ball("Heavy", {0, 500}, 10);
  heavy->SetMass(4);
  // An impulse changes velocity at once by impulse / mass, 100 / 1 and 100 / 4, which is why it
  // can be checked before any step.
  for (Rigidbody2D* rb : {light, heavy}) rb->AddForce({100, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(light->velocity().x, 100, 1e-3) << "mass 1 whatever the collider's size";
  EXPECT_NEAR(heavy->velocity().x, 25, 1e-3);
  // A plain force acts through the next step instead: 200 / 4 × 0.02 = 1. It is then dropped, so
  // the second step must leave the velocity at 1.
  heavy->AddForce({0, 200});
  world.Step();
  EXPECT_NEAR(heavy->velocity().y, 200.0f / 4 * 0.02f, 1e-4);
  world.Step();
  EXPECT_NEAR(heavy->velocity().y, 1, 1e-4) << "a force lasts one step";
}

TEST_F(Rigidbody2DTest, AColliderOnAChildMovesWithTheNearestBodyAbove) {
  Physics2D::SetGravity({0, -981});
  Box("Floor", {0, 0}, {400, 20});
  SceneObject* cart = world.Create("Cart");
  cart->transform().SetPosition({0, 200, 0});
  auto* rb = cart->AddComponent<Rigidbody2D>();
  SceneObject* wheel = world.Create("Wheel", &cart->transform());
  wheel->transform().SetLocalPosition({0, -50, 0});
  // The wheel carries the only collider and the cart the only body, so the contact has to be
  // traced from the child up to the body's object, where the recorder sits.
  wheel->AddComponent<CircleCollider2D>()->radius = 10;
  auto* seen = cart->AddComponent<Recorder>();
  world.Step(100);
  EXPECT_NEAR(Y(rb), 70, 1) << "the wheel (50 below) rests on the floor's top at 10";
  EXPECT_EQ(seen->Count("CollisionEnter"), 1) << "the body's object hears its child's hits";
  // Switching the body off takes the wheel out of the world with it.
  rb->SetSimulated(false);
  // Checked before any step, so the exit must be delivered within the call that switches the body
  // off.
  EXPECT_EQ(seen->Count("CollisionExit"), 1);
  // With simulation off gravity no longer acts, so the cart stays where it was.
  world.Step(10);
  EXPECT_NEAR(Y(rb), 70, 1);
  rb->SetSimulated(true);
  world.Step(10);
  // Coming back into the world starts a new contact, hence a second enter.
  EXPECT_EQ(seen->Count("CollisionEnter"), 2);
}

// Leaving the world mid-contact: the side still there hears the exit at once, exactly
// once, and nothing reaches the side that went (the sanitizer build checks the memory).
TEST_F(Rigidbody2DTest, LeavingMidContactReportsTheExitOnce) {
  // Ways for the ball's side to leave the contact. DestroyBody differs from the rest in that the
  // object and its collider remain.
  enum class How {
    DisableCollider,
    DisableBody,
    Deactivate,
    Destroy,
    DestroyImmediate,
    DestroyBody
  };
  struct Case {
    const char* name;
    How how;
    bool trigger;
  };
  const Case cases[] = {
      {"collider disabled", How::DisableCollider, false},
      {"body disabled", How::DisableBody, false},
      {"object deactivated", How::Deactivate, false},
      {"object destroyed", How::Destroy, false},
      {"object destroyed at once", How::DestroyImmediate, false},
      {"body component destroyed", How::DestroyBody, false},
      {"object destroyed inside a trigger", How::Destroy, true},
      {"object deactivated inside a trigger", How::Deactivate, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::World w(OneStepPerFrame());
    Physics2D::SetGravity({0, -981});
    SceneObject* floor = Box("Floor", {0, 0}, {400, 20});
    floor->GetComponent<BoxCollider2D>()->isTrigger = c.trigger;
    auto* floorSeen = floor->AddComponent<Recorder>();
    // With gravity the ball starts 5 units above contact and falls 0.39 × (1 + 2 + 3 + 4 + 5) =
    // 5.9 units in five steps, just enough to touch. For a trigger it starts inside the floor, and
    // zero gravity scale keeps it there.
    Rigidbody2D* rb = Ball("Ball", {0, c.trigger ? 5.0f : 25.0f});
    if (c.trigger) rb->SetGravityScale(0);
    SceneObject* ball = &rb->sceneObject();
    w.Step(5);
    std::string enter = c.trigger ? "TriggerEnter" : "CollisionEnter";
    std::string exit = c.trigger ? "TriggerExit" : "CollisionExit";
    ASSERT_EQ(floorSeen->Count(enter), 1);
    ASSERT_EQ(floorSeen->Count(exit), 0);
    switch (c.how) {
      case How::DisableCollider:
        ball->GetComponent<CircleCollider2D>()->SetEnabled(false);
        break;
      case How::DisableBody:
        rb->SetEnabled(false);
        break;
      case How::Deactivate:
        ball->SetActive(false);
        break;
      case How::Destroy:
        Destroy(ball);
        break;
      case How::DestroyImmediate:
        DestroyImmediate(ball);
        break;
      case How::DestroyBody:
        Destroy(rb);
        break;
    }
    // Runs on after the ball has left, so that a repeated exit or a late stay would show up in the
    // checks below.
    w.Step(5);
    EXPECT_EQ(floorSeen->Count(exit), 1);
    EXPECT_EQ(floorSeen->hits.back().hook, exit);
    // The exit must still be able to name the object that left, even when it is being destroyed.
    EXPECT_EQ(floorSeen->hits.back().other, "Ball");
    if (c.how == How::DestroyBody) {
      // What is left is a static collider beside a static floor: no pair.
      EXPECT_EQ(floorSeen->Count(enter), 1);
    }
  }
}

TEST_F(Rigidbody2DTest, AHookThatDestroysTheOtherSideStopsItsPair) {
  struct Breaker : Recorder {
    void OnCollisionEnter2D(const Collision2D& c) override {
      // Records first, because the base method reads the other object's name and the next line
      // destroys that object.
      Recorder::OnCollisionEnter2D(c);
      DestroyImmediate(c.gameObject.get());
    }
  };
  Physics2D::SetGravity({0, -981});
  auto* floorSeen = Box("Floor", {0, 0}, {400, 20})->AddComponent<Breaker>();
  Rigidbody2D* rb = Ball("Ball", {0, 40});
  auto* ballSeen = rb->sceneObject().AddComponent<Recorder>();
  (void)ballSeen;  // destroyed with the ball; only the floor's record is read
  world.Step(30);
  EXPECT_EQ(floorSeen->Count("CollisionEnter"), 1);
  // The exit is caused from inside the enter hook and must still reach the floor, once. No stay
  // may follow, since the pair is gone.
  EXPECT_EQ(floorSeen->Count("CollisionExit"), 1);
  EXPECT_EQ(floorSeen->Count("CollisionStay"), 0);
}

// In a frame: FixedUpdate, the step, the step's hooks (which already see the bodies where
// the step put them), then Update. A behaviour that has not started yet gets no hooks; its
// enter waits for its start.
TEST_F(Rigidbody2DTest, HooksRunAfterTheStepAndBeforeUpdateOnceStarted) {
  struct Order : Behaviour {
    // Must be set before the first step, as the hooks use it without a null check.
    std::vector<std::string>* log = nullptr;
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
    void Update() override { log->push_back("Update"); }
    void OnCollisionEnter2D(const Collision2D& c) override {
      float y = c.otherCollider->transform().position().y;
      log->push_back(y < 100 ? "Enter after the step" : "Enter before the step");
    }
    void OnCollisionStay2D(const Collision2D&) override { log->push_back("Stay"); }
  };
  Physics2D::SetGravity({0, 0});
  Box("Floor", {0, 0}, {400, 20});
  Rigidbody2D* early = Ball("Early", {300, 20});  // touching the floor from the first step
  std::vector<std::string> early_log;
  early->sceneObject().AddComponent<Order>()->log = &early_log;
  Rigidbody2D* rb = Ball("Ball", {0, 150});
  std::vector<std::string> log;
  rb->sceneObject().AddComponent<Order>()->log = &log;
  world.Step();
  EXPECT_EQ(early_log, (std::vector<std::string>{"Update"})) << "not started at the step";
  // Drops what the first frame logged, so the comparison below covers just the three frames in
  // which the behaviour has already started.
  log.clear();
  rb->SetVelocity({0, -5000});  // 100 units a step
  // The first step takes the ball from 150 to 50, still clear of the floor. The second reaches the
  // floor and gives the enter, the third gives a stay.
  world.Step(3);
  EXPECT_EQ(
      log, (std::vector<std::string>{"FixedUpdate", "Update", "FixedUpdate", "Enter after the step",
                                     "Update", "FixedUpdate", "Stay", "Update"}));
}

TEST_F(Rigidbody2DTest, ABehaviourAddedOrEnabledMidContactHearsTheEnterFirst) {
  Physics2D::SetGravity({0, -981});
  Box("Floor", {0, 0}, {400, 20});
  Rigidbody2D* rb = Ball("Ball", {0, 20});
  auto* first = rb->sceneObject().AddComponent<Recorder>();
  world.Step(3);
  // Joins while the contact already exists, so the enter has to be given to this behaviour on its
  // own and not only when the contact begins.
  auto* added = rb->sceneObject().AddComponent<Recorder>();
  first->SetEnabled(false);
  world.Step(3);
  first->SetEnabled(true);
  world.Step(3);
  for (Recorder* r : {first, added}) {
    ASSERT_FALSE(r->hits.empty());
    EXPECT_EQ(r->hits.front().hook, "CollisionEnter");
    // Disabling and enabling again within the same contact must not produce a second enter for the
    // first recorder.
    EXPECT_EQ(r->Count("CollisionEnter"), 1);
    EXPECT_GT(r->Count("CollisionStay"), 0);
  }
  // The frame it is added in yields nothing, as its step comes before the start. The next two give
  // an enter and a stay, and the last three a stay each.
  EXPECT_EQ(added->hits.size(), 5u) << "started in the frame it was added: 2 + 3 steps";
}

TEST_F(Rigidbody2DTest, BodiesLoadTheirFieldsFromASceneDescription) {
  // Component types are found by the names in the description, so they must be registered before
  // the scene is built.
  RegisterPhysicsTypes(TypeRegistry::Global());
  auto doc = nlohmann::json::parse(R"({"name": "Physics", "children": [{
      "name": "Cart", "transform": {"position": [0, 100, 0]},
      "components": [
        {"type": "BoxCollider2D", "size": [200, 90]},
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 3, "gravityScale": 0.5,
         "fixedRotation": true, "simulated": false}]}]})");
  std::unique_ptr<Scene> scene = SceneDescription::BuildScene(doc, "physics.json");
  ASSERT_NE(scene, nullptr);
  // The stage takes ownership here, which leaves the local pointer empty. Later lookups go through
  // the active scene.
  world.stage().ReplaceActiveScene(std::move(scene));
  auto* rb = SceneObject::Find("Cart")->GetComponent<Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
  EXPECT_EQ(rb->mass(), 3);
  EXPECT_EQ(rb->gravityScale(), 0.5f);
  EXPECT_TRUE(rb->fixedRotation());
  EXPECT_FALSE(rb->simulated());
  EXPECT_EQ(PhysicsWorld2D::Get()->bodyCount(), 0) << "not simulated: not in the world";
  rb->SetSimulated(true);
  // No step is run in between, so the body must join the world within the call.
  EXPECT_EQ(PhysicsWorld2D::Get()->bodyCount(), 1);
}

TEST_F(Rigidbody2DTest, EachEngineStartsFromTheDefaultGravity) {
  Physics2D::SetGravity({3, 4});
  // Constructed while the fixture's world is still alive: it is the construction that resets
  // gravity, so {3, 4} cannot carry over into the next engine.
  testing::World other;
  EXPECT_EQ(Physics2D::gravity(), Physics2D::kDefaultGravity);
}

}  // namespace
}  // namespace engine
