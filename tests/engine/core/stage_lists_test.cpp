#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

using World = engine::testing::World;

std::vector<std::string> g_calls;

// Hooks reached through every way a type can define them.
class Base : public Behaviour {
 public:
  void Update() override { g_calls.push_back("Base.Update"); }
};
class InheritsUpdate : public Base {
 public:
  void LateUpdate() override { g_calls.push_back("Inherits.LateUpdate"); }
};
class PrivateHooks : public Behaviour {
 private:
  void FixedUpdate() override { g_calls.push_back("Private.FixedUpdate"); }
  void Update() override { g_calls.push_back("Private.Update"); }
};
class NoFrameHooks : public Behaviour {
 public:
  void Start() override { g_calls.push_back("None.Start"); }
};

TEST(StageListsTest, EveryDefinedFrameHookRunsHoweverTheBehaviourWasMade) {
  World world;
  TypeRegistry registry;
  registry.Component<PrivateHooks>("PrivateHooks");
  world.CreateWith<InheritsUpdate>("a");
  world.Create("b")->AddComponentInstance(registry.Create("PrivateHooks"));
  // Made outside AddComponent and the registry: its hooks are not known, all are walked.
  world.Create("c")->AddComponentInstance(std::make_unique<PrivateHooks>());
  world.CreateWith<NoFrameHooks>("d");
  world.Step();
  g_calls.clear();
  world.stage().RunFixedUpdates();
  world.stage().RunUpdates();
  world.stage().RunLateUpdates();
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"Private.FixedUpdate", "Private.FixedUpdate", "Base.Update",
                                      "Private.Update", "Private.Update", "Inherits.LateUpdate"}));
}

TEST(StageListsTest, HookListsFollowEnableDisableAndDestroy) {
  World world;
  auto* a = world.CreateWith<Base>("a");
  auto* b = world.CreateWith<InheritsUpdate>("b");
  auto* c = world.CreateWith<Base>("c");
  world.Step();
  a->SetEnabled(false);
  Destroy(&b->sceneObject());
  world.Step();  // b goes at the end of this frame, after its own Update
  g_calls.clear();
  a->SetEnabled(true);  // re-enabled: it now comes after c
  world.stage().RunUpdates();
  world.stage().RunLateUpdates();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Base.Update", "Base.Update"}));
  (void)c;
}

TEST(StageListsTest, RootsTakenOutInAnyOrderKeepTheOthersInCreationOrder) {
  World world;
  std::vector<SceneObject*> roots;
  for (int i = 0; i < 60; ++i) roots.push_back(world.Create("r" + std::to_string(i)));
  // Two roots of the same name: Find gives the one created first while it lives.
  SceneObject* twinA = world.Create("twin");
  SceneObject* twinB = world.Create("twin");
  // Moved slots must still be found: the first root goes last.
  roots[0]->transform().SetAsLastSibling();
  std::vector<int> gone;
  for (int i = 1; i < 60; i += 2) gone.push_back(i);  // enough holes to compact
  gone.push_back(0);
  gone.push_back(58);
  for (int i : gone) DestroyImmediate(roots[i]);
  EXPECT_EQ(SceneObject::Find("twin"), twinA);
  roots[2]->transform().SetParent(&roots[4]->transform());
  roots[2]->transform().SetParent(nullptr);  // back at the end, as the newest root
  DestroyImmediate(twinA);
  EXPECT_EQ(SceneObject::Find("twin"), twinB);

  std::vector<std::string> expected;
  for (int i = 4; i < 60; i += 2)
    if (i != 58) expected.push_back("r" + std::to_string(i));
  expected.push_back("twin");
  expected.push_back("r2");
  std::vector<std::string> names;
  for (auto& r : world.stage().activeScene().roots()) names.push_back(r->name);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(world.stage().activeScene().rootCount(), static_cast<int>(expected.size()));
  EXPECT_EQ(roots[2]->transform().GetSiblingIndex(), static_cast<int>(expected.size()) - 1);

  // Deferred destroys of every root, in creation order (the teardown of a scene).
  for (auto& r : world.stage().activeScene().roots()) Destroy(r.get());
  world.Step();
  EXPECT_EQ(world.stage().activeScene().rootCount(), 0);
  EXPECT_EQ(SceneObject::Find("r4"), nullptr);
}

}  // namespace
}  // namespace engine
