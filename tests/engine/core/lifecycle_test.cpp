/*
 * Pins down when lifecycle hooks run, then checks references, lookups, scene changes and parenting
 * in the same kind of test world. Recorder appends each hook to g_events, a list shared by the
 * whole file, and tests compare that list with the expected sequence; entries starting with "--"
 * are markers that scripts insert to separate phases. Awake and OnEnable run as soon as a
 * behaviour is added to an active object, while Start, Update and LateUpdate wait for
 * world.Step(). Because the list outlives each world, it is cleared before a test creates its
 * objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/testing/world.h"

using namespace engine;
using World = engine::testing::World;

namespace {

std::vector<std::string> g_events;

class Recorder : public Behaviour {
 public:
  // The label tells several recorders apart in the shared list; "R" serves tests that need only
  // one.
  explicit Recorder(std::string l = "R") : label(std::move(l)) {}
  std::string label;
  void Awake() override { g_events.push_back(label + ".Awake"); }
  void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
  void Start() override { g_events.push_back(label + ".Start"); }
  void Update() override { g_events.push_back(label + ".Update"); }
  void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  World world;
};

// A script to run on a fresh world and the complete list it must leave behind, markers included.
struct HookCase {
  const char* name;
  std::function<void(World&)> script;
  std::vector<std::string> expected;
};

// Has no members because the test body makes its own World for each case.
class HookOrderTest : public ::testing::TestWithParam<HookCase> {};

TEST_P(HookOrderTest, HooksRunInLifecycleOrder) {
  g_events.clear();
  World world;
  GetParam().script(world);
  // Compared while the world is still alive, so hooks run by its teardown cannot appear in the
  // list.
  EXPECT_EQ(g_events, GetParam().expected);
}

// The lambda at the end turns each case's name into part of the test's name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HookOrderTest,
    ::testing::Values(
        HookCase{"CreatedActive",
                 [](World& w) {
                   w.CreateWith<Recorder>("a");
                   g_events.push_back("--frame");
                   w.Step();
                 },
                 {"R.Awake", "R.OnEnable", "--frame", "R.Start", "R.Update", "R.LateUpdate"}},
        HookCase{"CreatedInactiveThenActivated",
                 [](World& w) {
                   SceneObject* o = w.Create("a");
                   o->SetActive(false);
                   // Added to an inactive object, so neither this nor the step below records
                   // anything and the list opens with the marker.
                   o->AddComponent<Recorder>();
                   w.Step();
                   g_events.push_back("--activate");
                   o->SetActive(true);
                   w.Step();
                 },
                 {"--activate", "R.Awake", "R.OnEnable", "R.Start", "R.Update", "R.LateUpdate"}},
        HookCase{"ParentActivationWakesChildren",
                 [](World& w) {
                   SceneObject* parent = w.Create("p");
                   parent->SetActive(false);
                   SceneObject* child = w.Create("c", &parent->transform());
                   child->AddComponent<Recorder>("C");
                   // The parent's recorder is added after the child's, yet P comes first: waking
                   // follows the tree from the top down. Each behaviour also gets Awake and
                   // OnEnable together before the next one wakes.
                   parent->AddComponent<Recorder>("P");
                   parent->SetActive(true);
                 },
                 {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}},
        HookCase{"DisabledAndEnabledAgain",
                 [](World& w) {
                   Recorder* r = w.CreateWith<Recorder>("a");
                   w.Step();
                   // Drops the hooks of the first frame. What follows shows that enabling again
                   // brings OnEnable but neither Awake nor Start a second time.
                   g_events.clear();
                   r->SetEnabled(false);
                   w.Step();
                   g_events.push_back("--enable");
                   r->SetEnabled(true);
                   w.Step();
                 },
                 {"R.OnDisable", "--enable", "R.OnEnable", "R.Update", "R.LateUpdate"}},
        HookCase{"DeactivatedObjectGetsNoFrameHooks",
                 [](World& w) {
                   Recorder* r = w.CreateWith<Recorder>("a");
                   w.Step();
                   g_events.clear();
                   r->sceneObject().SetActive(false);
                   // Two frames pass without adding anything after OnDisable.
                   w.Step(2);
                 },
                 {"R.OnDisable"}},
        HookCase{"DisabledBeforeStartStartsWhenEnabled",
                 [](World& w) {
                   Recorder* r = w.CreateWith<Recorder>("a");
                   // Disabled before its first frame, so Start is still owed: it is held back
                   // during the next step and comes once the behaviour is enabled again, ahead of
                   // Update.
                   r->SetEnabled(false);
                   w.Step();
                   g_events.push_back("--enable");
                   r->SetEnabled(true);
                   w.Step();
                 },
                 {"R.Awake", "R.OnEnable", "R.OnDisable", "--enable", "R.OnEnable", "R.Start",
                  "R.Update", "R.LateUpdate"}},
        HookCase{"DestroyedBeforeFirstFrameNeverStarts",
                 [](World& w) {
                   Recorder* r = w.CreateWith<Recorder>("a");
                   // The object lasts until the step below, yet Start and Update never run; only
                   // the teardown hooks do.
                   Destroy(&r->sceneObject());
                   w.Step();
                 },
                 {"R.Awake", "R.OnEnable", "R.OnDisable", "R.OnDestroy"}},
        HookCase{"DestroyImmediateRunsHooksAtOnce",
                 [](World& w) {
                   Recorder* r = w.CreateWith<Recorder>("a");
                   w.Step();
                   g_events.clear();
                   // Destroys just the component, and both hooks finish before the call returns,
                   // as the marker in last place shows.
                   DestroyImmediate(r);
                   g_events.push_back("--after");
                 },
                 {"R.OnDisable", "R.OnDestroy", "--after"}},
        HookCase{"InactiveObjectNeverAwokeGetsNoOnDestroy",
                 [](World& w) {
                   SceneObject* o = w.Create("a");
                   o->SetActive(false);
                   o->AddComponent<Recorder>();
                   // A behaviour that never woke gets no teardown hooks either, hence the empty
                   // list.
                   Destroy(o);
                   w.Step();
                 },
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Adds a component during its own Update: the new one starts next frame, not this one.
class Spawner : public Behaviour {
 public:
  // Without this flag each frame would add one more recorder and the second list below would not
  // match.
  bool spawned = false;
  void Update() override {
    if (spawned) return;
    spawned = true;
    sceneObject().AddComponent<Recorder>("New");
  }
};

TEST_F(LifecycleTest, StartIsDeferredToTheNextFrameStep) {
  world.CreateWith<Spawner>("s");
  world.Step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"New.Awake", "New.OnEnable"}))
      << "a behaviour added during Update gets no frame hooks before it started";
  // The list is not cleared between the steps, so the next expectation repeats the two hooks of
  // the first frame.
  world.Step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"New.Awake", "New.OnEnable", "New.Start",
                                                "New.Update", "New.LateUpdate"}));
}

TEST_F(LifecycleTest, RefReadsNoneAfterTheEndOfTheFrame) {
  Recorder* r = world.CreateWith<Recorder>("a");
  Ref<Recorder> ref(r);
  // The references cover both the component and its object, since destroying the object must empty
  // both.
  Ref<SceneObject> objectRef(&r->sceneObject());
  Destroy(&r->sceneObject());
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  world.Step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_FALSE(objectRef);
  // Testing a dead Ref or comparing it with null is allowed and reads as none; reaching through it
  // throws instead of touching freed memory.
  EXPECT_THROW(ref->label, MissingReferenceError);
}

TEST_F(LifecycleTest, DestroyedBehaviourIsNeverCalledAgain) {
  Recorder* r = world.CreateWith<Recorder>("a");
  world.Step();
  Destroy(r);
  world.Step();
  // Cleared only after the step in which the behaviour is destroyed, so its OnDisable and
  // OnDestroy do not count as later calls.
  g_events.clear();
  world.Step(3);
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(world.stage().updateListSize(), 0);
}

class Thrower : public Behaviour {
 public:
  int updates = 0;
  void Update() override {
    // Counted before the throw, so the total includes calls that failed. Two after two frames
    // means that a behaviour which throws is still updated in the next frame.
    ++updates;
    throw std::runtime_error("boom");
  }
};

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  Thrower* t = world.CreateWith<Thrower>("thrower");
  // Created after the thrower, so that its updates show the frame going on past the exception.
  Recorder* r = world.CreateWith<Recorder>("after");
  world.Step(2);
  EXPECT_EQ(t->updates, 2);
  EXPECT_TRUE(log.Contains(LogType::Exception, "Thrower on 'thrower': boom"));
  int updates = 0;
  for (auto& e : g_events) updates += e == "R.Update";
  EXPECT_EQ(updates, 2) << "the behaviour after the thrower still updates";
  (void)r;
}

TEST_F(LifecycleTest, FindSeesActiveObjectsInSearchOrder) {
  SceneObject* a = world.Create("root");
  SceneObject* twin = world.Create("twin", &a->transform());
  SceneObject* b = world.Create("other");
  SceneObject* twin2 = world.Create("twin", &b->transform());
  SceneObject* persistent = world.Create("keeper");
  DontDestroyOnLoad(persistent);
  SceneObject* hidden = world.Create("hidden");
  hidden->SetActive(false);

  EXPECT_EQ(SceneObject::Find("twin"), twin) << "depth first, roots in creation order";
  // With the first match hidden, the search goes on to the twin under the next root instead of
  // giving up.
  twin->SetActive(false);
  EXPECT_EQ(SceneObject::Find("twin"), twin2);
  a->SetActive(true);
  EXPECT_EQ(SceneObject::Find("hidden"), nullptr) << "inactive objects are never found";
  EXPECT_EQ(SceneObject::Find("keeper"), persistent)
      << "persistent objects are searched after the scene";
  // A slash leads from a parent's name to a child's, which picks out the twin under "other".
  EXPECT_EQ(SceneObject::Find("other/twin"), twin2);
  EXPECT_EQ(SceneObject::Find("missing"), nullptr);
  // twin2's own flag is still on, but its parent is now inactive; the first twin was switched off
  // above, so no match is left.
  b->SetActive(false);
  EXPECT_EQ(SceneObject::Find("twin"), nullptr) << "an inactive parent hides its children";
}

TEST_F(LifecycleTest, ComponentLookupsMatchBaseTypesAcrossTheTree) {
  SceneObject* root = world.Create("root");
  SceneObject* child = world.Create("child", &root->transform());
  Recorder* inChild = child->AddComponent<Recorder>();
  SceneObject* inactive = world.Create("inactive", &root->transform());
  // Added while the object is still active and switched off afterwards. The component exists, but
  // lookups count it only when called with true: 1 becomes 2.
  inactive->AddComponent<Recorder>();
  inactive->SetActive(false);

  // Asking for the base type Behaviour finds the derived Recorder, and the search goes down from
  // root, which has none itself.
  EXPECT_EQ(root->GetComponentInChildren<Behaviour>(), inChild);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
  // The search upwards begins at the component's own object, so it returns the child's Transform
  // and not root's.
  EXPECT_EQ(inChild->GetComponentInParent<Transform>(), &child->transform());
  EXPECT_EQ(FindObjectOfType<Recorder>(), inChild);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASceneChange) {
  SceneObject* keeper = world.Create("keeper");
  DontDestroyOnLoad(keeper);
  // Held by Ref because the object dies with its scene, and a raw pointer could not be tested
  // afterwards.
  Ref<SceneObject> scenery(world.Create("scenery"));
  // Replaces the scene that holds the scenery. The keeper was taken out of it by
  // DontDestroyOnLoad, so it can still be found.
  world.stage().ReplaceActiveScene(std::make_unique<Scene>("Next", Scene::Kind::Detached));
  world.Step();
  EXPECT_EQ(SceneObject::Find("keeper"), keeper);
  EXPECT_FALSE(scenery);
  EXPECT_EQ(world.stage().activeScene().name, "Next");
}

TEST_F(LifecycleTest, SetParentKeepsWorldPlacementOrLocalValues) {
  SceneObject* parent = world.Create("parent");
  parent->transform().SetPosition(Vector3(10, 0, 0));
  parent->transform().SetLocalScale(Vector3(2, 2, 2));
  SceneObject* child = world.Create("child");
  child->transform().SetPosition(Vector3(12, 4, 0));

  // Keeping the world placement solves for new local values: x is (12 - 10) / 2 = 1, and the scale
  // is 1 / 2 = 0.5 to cancel the parent's 2.
  child->transform().SetParent(&parent->transform(), true);
  EXPECT_NEAR(child->transform().position().x, 12, 1e-4);
  EXPECT_NEAR(child->transform().localPosition().x, 1, 1e-4);
  EXPECT_NEAR(child->transform().localScale().x, 0.5f, 1e-6);

  SceneObject* other = world.Create("other");
  other->transform().SetLocalPosition(Vector3(1, 1, 0));
  // Keeping the local values moves the object instead: its local x of 1 becomes 10 + 2 * 1 = 12 in
  // the world.
  other->transform().SetParent(&parent->transform(), false);
  EXPECT_NEAR(other->transform().position().x, 12, 1e-4) << "local values kept";

  LogCapture log;
  // The child already hangs below this parent, so the call would close a loop. It logs an error
  // and leaves the parent a root.
  parent->transform().SetParent(&child->transform());
  EXPECT_EQ(parent->transform().parent(), nullptr) << "a cycle is refused";
  EXPECT_TRUE(log.Contains(LogType::Error, "child of itself"));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
  Recorder* r = world.CreateWith<Recorder>("child");
  SceneObject* off = world.Create("off");
  off->SetActive(false);
  g_events.clear();
  // The recorder's own object is never switched off; it turns inactive through its new parent,
  // which brings OnDisable but not OnDestroy.
  r->transform().SetParent(&off->transform());
  EXPECT_EQ(g_events, (std::vector<std::string>{"R.OnDisable"}));
  EXPECT_FALSE(r->sceneObject().activeInHierarchy());
}

}  // namespace
