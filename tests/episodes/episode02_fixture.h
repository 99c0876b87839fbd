// Episode 2's scene templates from their built package, placed in a headless world before
// its first frame (so a test can declare sensors first), with a main camera like the host's.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/register_types.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/type_registry.h"
#include "frame/profiles/child_performance_settings.h"
#include "engine/platform/paths.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "tests/support/episode02_content.h"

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

  static inline std::string served;
  static inline bool built = false;
  std::unique_ptr<engine::testing::World> world;
  std::shared_ptr<engine::AssetBundle> bundle;
  std::string previousResources;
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
