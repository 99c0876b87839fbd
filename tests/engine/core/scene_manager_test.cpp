/*
 * Checks when scene loads take effect and what a failed load leaves behind. The fixture writes two
 * good scenes and one with an unknown component type into a folder known to SceneManager, and
 * Waker components log the names of the objects that wake. A plain load is requested and then
 * carried out by stepping the world, while an asynchronous one is awaited inside a routine whose
 * progress is read from a trace.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "engine/testing/world.h"

using namespace engine;
using World = engine::testing::World;

namespace {

// Shared by the Waker components of every scene, so it shows wakes across a scene change; SetUp
// empties it for each test.
std::vector<std::string> g_woken;

class Waker : public Behaviour {
 public:
  void Awake() override { g_woken.push_back(sceneObject().name); }
};

class Loader : public Behaviour {
 public:
  // Gets two entries per LoadNext call, "requested" and then the outcome, so its size tells how
  // far the routine has come.
  std::vector<std::string> trace;
  // The name is taken by value so that the coroutine keeps its own copy; a reference to the
  // caller's temporary could dangle after a suspension.
  Routine LoadNext(std::string name) {
    auto op = SceneManager::LoadSceneAsync(name);
    trace.push_back("requested");
    co_await op;
    trace.push_back(op->failed() ? "failed" : "loaded");
  }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::Global().Component<Waker, Behaviour>("Waker");
    g_woken.clear();
    folder = world.dataDir() + "/scenes";
    std::filesystem::create_directories(folder);
    SceneManager::AddSceneFolder(folder);
    Write("First", R"({"name": "First", "children": [{"name": "a", "components": [{"type": "Waker"}]}]})");
    Write("Second", R"({"name": "Second", "children": [{"name": "b", "components": [{"type": "Waker"}]},
                                                       {"name": "c", "components": [{"type": "Waker"}]}]})");
    // Valid JSON whose component type is not registered, so the load fails after parsing and not
    // because of syntax.
    Write("Broken", R"({"name": "Broken", "children": [{"name": "x", "components": [{"type": "Nope"}]}]})");
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test loads it.
    std::ofstream(folder + "/" + name + ".json") << text;
  }
  World world;
  std::string folder;
};

TEST_F(SceneManagerTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
  std::vector<std::string> loaded;
  SceneManager::AddSceneLoadedListener([&](Scene& s) { loaded.push_back(s.name); });
  ASSERT_TRUE(world.LoadScene("First"));
  // A reference that turns false once its object is destroyed, so it shows the moment the old
  // scene goes.
  Ref<SceneObject> a(SceneObject::Find("a"));
  SceneManager::LoadScene("Second");
  EXPECT_TRUE(a) << "the current scene stays until the end of the frame";
  EXPECT_EQ(SceneManager::activeSceneName(), "First");
  world.Step();
  EXPECT_FALSE(a);
  EXPECT_EQ(SceneManager::activeSceneName(), "Second");
  EXPECT_EQ(g_woken, (std::vector<std::string>{"a", "b", "c"})) << "creation hooks in tree order";
  EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(SceneManagerTest, AMissingOrBrokenSceneKeepsTheCurrentOne) {
  ASSERT_TRUE(world.LoadScene("First"));
  // A name without a file, a scene that does not build, and a path that climbs out of the folder.
  // The last one points to a file that exists, yet must be refused as well.
  for (const char* name : {"Missing", "Broken", "../scenes/First"}) {
    LogCapture log;
    SceneManager::LoadScene(name);
    world.Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "First") << name;
    EXPECT_GE(log.Count(LogType::Error), 1) << name;
    EXPECT_NE(SceneObject::Find("a"), nullptr);
  }
}

TEST_F(SceneManagerTest, AsyncLoadIsAwaitedByARoutine) {
  Loader* loader = world.CreateWith<Loader>("loader");
  // A successful load destroys the objects of the old scene. Without this the loader would go with
  // them and could not record "loaded".
  DontDestroyOnLoad(&loader->sceneObject());
  loader->StartRoutine(loader->LoadNext("Second"));
  // The routine runs up to its co_await as soon as it is started, so the request is on record
  // before any frame has passed.
  EXPECT_EQ(loader->trace, (std::vector<std::string>{"requested"}));
  // Parsing runs on a worker thread; headless frames take no time, so give it some.
  auto settled = [&](size_t n) {
    // The count is copied because the parameter of the outer lambda is gone by the time RunUntil
    // calls this one.
    return [&, n] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return loader->trace.size() == n;
    };
  };
  ASSERT_TRUE(world.RunUntil(settled(2), 5000));
  EXPECT_EQ(loader->trace.back(), "loaded");
  EXPECT_EQ(SceneManager::activeSceneName(), "Second");

  loader->StartRoutine(loader->LoadNext("Broken"));
  // The trace keeps the two entries of the first load, so the second is finished at 2 + 2 = 4.
  ASSERT_TRUE(world.RunUntil(settled(4), 5000));
  EXPECT_EQ(loader->trace.back(), "failed");
  EXPECT_EQ(SceneManager::activeSceneName(), "Second");
}

}  // namespace
