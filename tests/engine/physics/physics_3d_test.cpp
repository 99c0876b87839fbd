// The 3D physics world: bodies under gravity and impulses, contacts after the step, ray
// casts and the layer matrix, and bodies destroyed while their contacts are reported.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

using World = engine::testing::World;

// Keeps what contacts reached it, as "enter Other/tag" lines.
class ContactLog : public Behaviour {
 public:
  void OnCollisionEnter(const Collision& c) override { Note("enter", c); }
  void OnCollisionExit(const Collision& c) override { Note("exit", c); }
  void OnTriggerEnter(Collider& other) override {
    lines.push_back("trigger " + other.sceneObject().name);
  }
  void Note(const char* what, const Collision& c) {
    lines.push_back(std::string(what) + " " + c.name + "/" + c.tag);
    if (std::string(what) == "enter" && firstEnter.empty()) {
      firstEnter = transform().position();
      atEnter = c;
    }
    if (destroyOnEnter && std::string(what) == "enter") {
      SceneObject* victim = destroyOnEnter;
      destroyOnEnter = nullptr;
      DestroyImmediate(victim);
    }
  }
  std::vector<std::string> lines;
  struct Point {
    bool empty() const { return !set; }
    Point& operator=(const Vector3& v) {
      value = v;
      set = true;
      return *this;
    }
    Vector3 value;
    bool set = false;
  } firstEnter;
  Collision atEnter;
  SceneObject* destroyOnEnter = nullptr;
};

SceneObject* Ground(World& world, float y = 0) {
  SceneObject* ground = world.Create("Ground");
  ground->tag = "Floor";
  ground->transform().SetPosition({0, y, 0});
  ground->AddComponent<PlaneCollider>();
  return ground;
}

Rigidbody* Ball(World& world, const char* name, Vector3 at, float radius = 0.1f) {
  SceneObject* ball = world.Create(name);
  ball->transform().SetPosition(at);
  ball->AddComponent<SphereCollider>()->radius = radius;
  return ball->AddComponent<Rigidbody>();
}

TEST(Physics3DTest, ThrownBallLandsWhereTheBallisticFormulaSays) {
  World world;
  ContactLog* groundLog = Ground(world)->AddComponent<ContactLog>();
  Rigidbody* ball = Ball(world, "Snowball", {0, 1, 0});
  ball->mass = 2;
  ball->collisionDetectionMode = CollisionDetectionMode::Continuous;
  auto* log = ball->sceneObject().AddComponent<ContactLog>();
  ball->AddForce({4, 4, 0}, ForceMode::Impulse);  // 2 m/s up and along x

  ASSERT_TRUE(world.RunUntil([&] { return !log->firstEnter.empty(); }, 200));
  // Centre at the radius above ground: 1 + 2t - g t^2 / 2 = 0.1.
  const double g = 9.81, t = (2 + std::sqrt(4 + 2 * g * 0.9)) / g;
  EXPECT_NEAR(log->firstEnter.value.x, 2 * t, 0.08);
  EXPECT_NEAR(log->firstEnter.value.z, 0, 1e-4);
  EXPECT_EQ(log->atEnter.name, "Ground");
  EXPECT_EQ(log->atEnter.tag, "Floor");
  EXPECT_GT(log->atEnter.normal.y, 0.9f);  // from the ground towards the ball
  EXPECT_EQ(groundLog->lines, std::vector<std::string>{"enter Snowball/Untagged"});
}

TEST(Physics3DTest, ForceModesChangeVelocityAsTheirUnitsSay) {
  struct Case {
    ForceMode mode;
    float expectedVx;  // after one step of 0.02 s, mass 2, force 10 along x
  } cases[] = {{ForceMode::Force, 0.1f},
               {ForceMode::Acceleration, 0.2f},
               {ForceMode::Impulse, 5},
               {ForceMode::VelocityChange, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    World world;
    Rigidbody* body = Ball(world, "b", {0, 5, 0});
    body->mass = 2;
    body->useGravity = false;
    body->AddForce({10, 0, 0}, c.mode);
    // Impulses act at once; forces show after the first fixed step.
    ASSERT_TRUE(world.RunUntil([&] { return body->velocity().x != 0; }, 5));
    EXPECT_NEAR(body->velocity().x, c.expectedVx, 1e-4);
    EXPECT_NEAR(body->velocity().y, 0, 1e-6);
  }
}

TEST(Physics3DTest, FastBallDoesNotPassThroughAThinWall) {
  World world;
  SceneObject* wall = world.Create("Wall");
  wall->transform().SetPosition({5, 0, 0});
  wall->AddComponent<BoxCollider>()->size = {0.05f, 4, 4};
  Rigidbody* ball = Ball(world, "Snowball", {0, 0, 0});
  ball->useGravity = false;
  ball->collisionDetectionMode = CollisionDetectionMode::Continuous;
  ball->SetVelocity({40, 0, 0});  // 0.8 m a step, sixteen times the wall's thickness
  auto* log = ball->sceneObject().AddComponent<ContactLog>();
  world.StepSeconds(0.5);
  EXPECT_LT(ball->transform().position().x, 5.0f);
  ASSERT_FALSE(log->lines.empty());
  EXPECT_EQ(log->lines[0], "enter Wall/Untagged");
}

// A compound body: the script on the root, the colliders on children (as opponents are
// built). The root hears the contacts of both children; each side hears each contact once.
TEST(Physics3DTest, ContactsReachBothObjectsAndTheBodysObjectOnce) {
  World world;
  Ground(world);
  SceneObject* root = world.Create("Opponent");
  root->transform().SetPosition({0, 2, 0});
  root->AddComponent<Rigidbody>();
  auto* rootLog = root->AddComponent<ContactLog>();
  SceneObject* body = world.Create("Body", &root->transform());
  body->tag = "Opponent";
  body->AddComponent<BoxCollider>()->size = {1, 1, 1};
  SceneObject* head = world.Create("BHead", &root->transform());
  head->transform().SetLocalPosition({0, 1, 0});
  head->AddComponent<SphereCollider>()->radius = 0.4f;
  auto* bodyLog = body->AddComponent<ContactLog>();
  auto* headLog = head->AddComponent<ContactLog>();

  SceneObject* ground = SceneObject::Find("Ground");
  auto* groundLog = ground->AddComponent<ContactLog>();
  world.StepSeconds(2);  // falls 1.5 m and comes to rest on its box
  EXPECT_EQ(bodyLog->lines, std::vector<std::string>{"enter Ground/Floor"});
  EXPECT_EQ(rootLog->lines, std::vector<std::string>{"enter Ground/Floor"});
  EXPECT_TRUE(headLog->lines.empty());
  EXPECT_EQ(groundLog->lines, std::vector<std::string>{"enter Body/Opponent"});
  EXPECT_NEAR(root->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(head->transform().position().y, 1.5f, 0.05f);

  // Lifted off by code: one exit each.
  root->transform().SetPosition({0, 5, 0});
  world.Step(2);
  EXPECT_EQ(groundLog->lines.back(), "exit Body/Opponent");
  EXPECT_EQ(bodyLog->lines.back(), "exit Ground/Floor");
}

TEST(Physics3DTest, LayerMatrixLetsIgnoredPairsPassAndTriggersReportWithoutStopping) {
  World world;
  Ground(world)->layer = 9;
  Rigidbody* ghost = Ball(world, "Ghost", {0, 1, 0});
  ghost->sceneObject().layer = 8;
  Rigidbody* solid = Ball(world, "Solid", {3, 1, 0});
  SceneObject* zone = world.Create("Zone");
  zone->transform().SetPosition({3, 0.5f, 0});
  auto* trigger = zone->AddComponent<BoxCollider>();
  trigger->isTrigger = true;
  trigger->size = {1, 0.2f, 1};
  auto* solidLog = solid->sceneObject().AddComponent<ContactLog>();
  auto* zoneLog = zone->AddComponent<ContactLog>();
  Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));

  world.StepSeconds(1.5);
  EXPECT_LT(ghost->transform().position().y, -1.0f);
  EXPECT_NEAR(solid->transform().position().y, 0.1f, 0.02f);
  EXPECT_EQ(zoneLog->lines, std::vector<std::string>{"trigger Solid"});
  EXPECT_EQ(solidLog->lines, (std::vector<std::string>{"trigger Zone", "enter Ground/Floor"}));
}

TEST(Physics3DTest, RaycastHitsTheNearestColliderOfAnAllowedLayer) {
  World world;
  auto wall = [&](const char* name, float z, int layer) {
    SceneObject* o = world.Create(name);
    o->layer = layer;
    o->transform().SetPosition({0, 0, z});
    o->AddComponent<BoxCollider>()->size = {2, 2, 0.2f};
    return o;
  };
  wall("Far", 6, 0);
  wall("Near", 4, 0);
  // On an ignored layer, nearest of all, and a child collider of a moving body.
  SceneObject* holder = world.Create("Holder");
  holder->AddComponent<Rigidbody>()->isKinematic = true;
  SceneObject* hidden = world.Create("Hidden", &holder->transform());
  hidden->layer = 5;
  hidden->transform().SetLocalPosition({0, 0, 2});
  hidden->AddComponent<SphereCollider>();

  struct Case {
    const char* what;
    float maxDistance;
    int mask;
    const char* expected;  // none: no hit
    float distance;
  } cases[] = {
      {"every layer", 100, -1, "Hidden", 1.5f},
      {"layer 5 left out", 100, ~(1 << 5), "Near", 3.9f},
      {"too short for the near wall", 3.5f, ~(1 << 5), nullptr, 0},
      {"only layer 5", 100, 1 << 5, "Hidden", 1.5f},
      {"no layer", 100, 0, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) {
      EXPECT_FALSE(hit.collider);
      continue;
    }
    EXPECT_EQ(hit.collider->sceneObject().name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3);
  }
  // Moved by code since the last step: the ray sees it where it is now.
  holder->transform().SetPosition({5, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->sceneObject().name, "Near");
}

// One side destroys the other (at once) inside its contact hook: the other side hears
// nothing, and the next steps neither reach it nor report an exit. Run under the address
// sanitizer this also shows nothing reads the freed body.
TEST(Physics3DTest, BodyDestroyedInsideAContactIsNeverReachedAgain) {
  for (bool groundFirst : {true, false}) {
    SCOPED_TRACE(groundFirst ? "ground created first" : "ball created first");
    World world;
    Rigidbody* ball = nullptr;
    SceneObject* ground = nullptr;
    if (groundFirst) {
      ground = Ground(world);
      ball = Ball(world, "Snowball", {0, 0.5f, 0});
    } else {
      ball = Ball(world, "Snowball", {0, 0.5f, 0});
      ground = Ground(world);
    }
    auto* groundLog = ground->AddComponent<ContactLog>();
    groundLog->destroyOnEnter = &ball->sceneObject();
    Ref<SceneObject> ballRef(&ball->sceneObject());
    world.StepSeconds(1);
    EXPECT_FALSE(ballRef);
    EXPECT_EQ(groundLog->lines, std::vector<std::string>{"enter Snowball/Untagged"});
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->sceneObject().name, "Ground");
  }
}

TEST(Physics3DTest, DeferredDestroyAndDeactivationRemoveBodies) {
  World world;
  Ground(world);
  Rigidbody* a = Ball(world, "A", {0, 3, 0});
  Rigidbody* b = Ball(world, "B", {2, 3, 0});
  world.Step();
  Destroy(&a->sceneObject());
  b->sceneObject().SetActive(false);
  world.Step(3);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->sceneObject().name, "Ground");
  // Active again, it goes on from where it stood.
  b->sceneObject().SetActive(true);
  world.StepSeconds(1.5);
  EXPECT_NEAR(b->transform().position().y, 0.1f, 0.02f);
}

}  // namespace
}  // namespace engine
