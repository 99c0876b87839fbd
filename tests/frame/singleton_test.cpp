/*
 * Checks the life of a Singleton: Instance() uses a component already placed in a scene or creates
 * one in the persistent scene, then keeps returning the same one, and returns null for good once
 * it has been destroyed. Two probe types record what happens in Awake. The tests drive scene loads
 * and destruction through the testing World and read the captured log to tell which path
 * Instance() took.
 */
#include "frame/singleton.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"

// At namespace scope so the type's name, and with it the created object's name, is plain.
class SingletonTestProbe : public Singleton<SingletonTestProbe> {
 public:
  void Awake() override { ++awakeCount; }
  int awakeCount = 0;
};

// Asks for its own instance while being created.
class SingletonTestEagerProbe : public Singleton<SingletonTestEagerProbe> {
 public:
  // A nested call, made before the outer Instance() has returned. It must find the object under
  // construction instead of creating another.
  void Awake() override { instanceInAwake = Instance(); }
  SingletonTestEagerProbe* instanceInAwake = nullptr;
};

namespace {

using World = engine::testing::World;
using Probe = SingletonTestProbe;

// Has to match the logged text exactly, including its double space and spelling.
constexpr const char* kMoreThanOne =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
    "Reopenning the scene might fix it.";

class SingletonTest : public ::testing::Test {
 protected:
  // The singleton's state belongs to the type and outlives a fixture. Without the reset, a test
  // that destroys its instance would leave Instance() null for the tests after it.
  SingletonTest() {
    Probe::ResetForTests();
    SingletonTestEagerProbe::ResetForTests();
  }

  // Replaces the current scene with one that holds a placed Probe.
  void LoadSceneWithProbe() {
    auto scene = std::make_unique<engine::Scene>("next", engine::Scene::Kind::Detached);
    // The object is added while the scene is still owned here; after the move below, the pointer
    // is empty.
    world.stage().CreateObject("placed in next", *scene, nullptr)->AddComponent<Probe>();
    world.stage().RequestSceneLoad(std::move(scene));
    world.stage().ApplyPendingSceneLoad();
    world.Step();
    // Without this count, a null Instance() afterwards could simply mean that no Probe was there
    // to be found.
    EXPECT_EQ(engine::FindObjectsOfType<Probe>().size(), 1u);  // the next scene's own
  }

  World world;
  engine::LogCapture log;
};

TEST_F(SingletonTest, CreatesOnePersistentInstanceAndKeepsHandingItOut) {
  Probe* created = Probe::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->sceneObject().name, "(singleton) SingletonTestProbe");
  // Living in the persistent scene is what lets a created instance outlast a scene load.
  EXPECT_EQ(created->sceneObject().scene(), &world.stage().persistentScene());
  EXPECT_EQ(created->awakeCount, 1);
  EXPECT_TRUE(log.Contains(engine::LogType::Log,
                           "[Singleton] An instance of SingletonTestProbe is needed"));

  // A later placed duplicate goes unnoticed: the stored instance is handed out unsearched.
  world.Create("late duplicate")->AddComponent<Probe>();
  EXPECT_EQ(Probe::Instance(), created);
  EXPECT_FALSE(log.Contains(kMoreThanOne));
}

TEST_F(SingletonTest, AwakeOfTheCreatedInstanceMayAskForIt) {
  SingletonTestEagerProbe* created = SingletonTestEagerProbe::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->instanceInAwake, created);
  EXPECT_EQ(created->sceneObject().scene(), &world.stage().persistentScene());
  EXPECT_EQ(engine::FindObjectsOfType<SingletonTestEagerProbe>().size(), 1u);
}

TEST_F(SingletonTest, SurvivesASceneLoad) {
  Probe* created = Probe::Instance();
  auto scene = std::make_unique<engine::Scene>("empty", engine::Scene::Kind::Detached);
  world.stage().RequestSceneLoad(std::move(scene));
  world.stage().ApplyPendingSceneLoad();
  world.Step();
  // Makes sure the load really took place; otherwise the next check would pass trivially.
  ASSERT_EQ(world.stage().activeScene().name, "empty");
  EXPECT_EQ(Probe::Instance(), created);
}

TEST_F(SingletonTest, TwoPlacedLogsTheErrorAndReturnsTheFirstWithoutCreating) {
  Probe* first = world.CreateWith<Probe>("first");
  world.CreateWith<Probe>("second");
  // Drops what placing the probes logged, so that the messages checked below come from Instance().
  log.Clear();

  EXPECT_EQ(Probe::Instance(), first);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, kMoreThanOne));
  EXPECT_EQ(engine::FindObjectsOfType<Probe>().size(), 2u);
  // No object with the name of a created singleton exists, so the error path did not add a third
  // one.
  EXPECT_EQ(engine::SceneObject::Find("(singleton) SingletonTestProbe"), nullptr);
}

TEST_F(SingletonTest, OnePlacedIsUsedAndStaysInItsScene) {
  Probe* placed = world.CreateWith<Probe>("placed");
  log.Clear();

  EXPECT_EQ(Probe::Instance(), placed);
  EXPECT_TRUE(
      log.Contains(engine::LogType::Log, "[Singleton] Using instance already created: placed"));
  // Unlike a created instance, a placed one is not moved to the persistent scene and therefore
  // ends with its own scene.
  EXPECT_EQ(placed->sceneObject().scene(), &world.stage().activeScene());
}

TEST_F(SingletonTest, NoneForGoodOnceAnInstanceIsDestroyed) {
  Probe* created = Probe::Instance();
  engine::Destroy(&created->sceneObject());
  world.Step();
  EXPECT_EQ(Probe::Instance(), nullptr);

  // A usable Probe now exists, yet Instance() neither adopts it nor creates a new one.
  LoadSceneWithProbe();
  EXPECT_EQ(Probe::Instance(), nullptr);
  EXPECT_EQ(engine::SceneObject::Find("(singleton) SingletonTestProbe"), nullptr);
}

TEST_F(SingletonTest, APlacedInstanceGoesWithItsScene) {
  world.CreateWith<Probe>("placed");
  // More than a check: this call makes the placed Probe the singleton's instance before its scene
  // is replaced.
  ASSERT_NE(Probe::Instance(), nullptr);

  // The next scene's own Probe does not bring the singleton back.
  LoadSceneWithProbe();
  EXPECT_EQ(Probe::Instance(), nullptr);
}

}  // namespace
