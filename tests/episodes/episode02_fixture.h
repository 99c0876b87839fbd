// Episode 2's scene templates from their built package, placed in a headless world before
// its first frame (so a test can declare sensors first), with a main camera like the host's.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/register_types.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "frame/profiles/child_performance_settings.h"
#include "engine/platform/paths.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "tests/support/episode02_content.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace ep02_test {

class SceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterAllTypes(engine::TypeRegistry::Global());
    RegisterAllLoaders();
    served = (std::filesystem::temp_directory_path() /
              ("zibbo-ep02-" + std::to_string(getpid())))
                 .string();
    built = Serve(served, {"InteractiveEpisode02Package", "Ep02TestVariant"});
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(served); }
  void SetUp() override {
    ASSERT_TRUE(built);
    previousResources = engine::Paths::ResourcesPath();
    NewWorld();
  }
  void TearDown() override {
    world.reset();
    engine::Paths::SetResourcesPath(previousResources);
  }

  // A fresh world: the run starts again, sensors undeclared.
  void NewWorld() {
    world.reset();
    world = std::make_unique<engine::testing::World>();
    engine::Paths::SetResourcesPath((kSourceRoot / "app/resources").string());
    engine::SceneObject* camera = world->Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition(engine::Vector3(0, 0, -100));
    auto* c = camera->AddComponent<engine::Camera>();
    c->orthographic = true;
    c->orthographicSize = 400;  // one world unit per pixel of the 1280 x 800 screen
  }
  // The template of that name from its package, placed at the origin.
  engine::SceneObject* Place(const std::string& packageKey, const std::string& name) {
    if (!bundle || bundle->name() != packageKey) {
      bundle.reset();
      bundle = engine::AssetBundle::LoadFromFile(served + "/" + packageKey + ".bundle");
    }
    if (!bundle) return nullptr;
    auto t = bundle->LoadAsset<engine::Template>(name);
    return t ? engine::Instantiate(t) : nullptr;
  }
  // World point to the screen pixel the main camera shows it at.
  static engine::Vector2 Screen(float x, float y) { return engine::Vector2(x + 640, y + 400); }
  // How many times a scene asked to go on without an episode host to load the next scene.
  static int Fakes(const engine::LogCapture& log) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.message == "FAKE GO TO NEXT SCENE!";
    return n;
  }

  static inline std::string served;
  static inline bool built = false;
  std::unique_ptr<engine::testing::World> world;
  std::shared_ptr<engine::AssetBundle> bundle;
  std::string previousResources;
};

// A scene whose clips play on one video object: `machine`, set by the test once the scene is
// placed, and the clip states it enters while the helpers below step the world, in order.
class ClipSceneTest : public SceneTest {
 protected:
  std::string State() const {
    return machine && machine->currentState() ? machine->currentState()->Name() : "";
  }
  void Record() {
    if (!State().empty() && (states.empty() || states.back() != State())) states.push_back(State());
  }
  // Steps this many seconds of game time.
  void Seconds(float seconds) {
    const float until = engine::Time::time() + seconds;
    world->RunUntil(
        [&] {
          Record();
          return engine::Time::time() >= until;
        },
        static_cast<int>(seconds * 60) + 10);
  }
  // Steps until the condition holds, for at most that many seconds of game time (and a
  // minute of real time); tells whether it holds.
  bool RunUntil(const std::function<bool()>& condition, float seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    return world->RunUntil(
               [&] {
                 Record();
                 std::this_thread::sleep_for(std::chrono::microseconds(200));
                 return condition() || std::chrono::steady_clock::now() > deadline;
               },
               static_cast<int>(seconds * 60)) &&
           condition();
  }

  VideoClipStateMachine* machine = nullptr;
  std::vector<std::string> states;
};

// One row of a scene's per-age scoring table.
struct AgeRow {
  int age;
  float interactivity, recognition, minDuration, maxDuration;
};

// The scene's scoring curves give each row's values at its age.
inline void ExpectAgeTable(const ChildPerformanceSettings& s, std::initializer_list<AgeRow> rows) {
  for (const AgeRow& r : rows) {
    SCOPED_TRACE(r.age);
    EXPECT_EQ(s.InteractivityBonus.Evaluate(r.age), r.interactivity);
    EXPECT_EQ(s.RecognitionBonus.Evaluate(r.age), r.recognition);
    EXPECT_EQ(s.CoordinationMinDuration.Evaluate(r.age), r.minDuration);
    EXPECT_EQ(s.CoordinationMaxDuration.Evaluate(r.age), r.maxDuration);
  }
}

}  // namespace ep02_test
