// The set-up every episode-1 test shares: the episode's scene packages built from their
// recipes and served from a folder, a profile aged 3 selected, the episode's host scene,
// and helpers that start one scene under the host, play its replay script and read what
// the scene recorded.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "demo_content/builder/package_recipe.h"

#include "engine/core/log.h"
#include "engine/math/vector2.h"
#include "engine/testing/world.h"
#include "frame/profiles/played_game_info.h"

class InteractiveEpisode01Manager;
class SceneManagerBase;
namespace engine {
class SceneObject;
}

class Episode01Test : public ::testing::Test {
 protected:
  static constexpr const char* kPackagePrefix = "InteractiveEpisode01Package/Episode01_";
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Builds the scene packages (template names such as "Scene01") into the served folder,
  // once per test program, and rewrites the catalogue to hold every package built so far.
  static void BuildScenes(const std::vector<std::string>& templates);
  static void BuildAllScenes();
  // Builds a changed copy of a scene's package under its own key; the next BuildScenes of
  // that scene builds the real one again.
  static void BuildVariant(const std::string& templateName,
                           const std::function<void(demo_content::PackageRecipe&)>& change);
  static std::string ServedFolder();
  // Every scene template of the episode, in play order.
  static std::vector<std::string> EpisodeTemplates();

  // Loads the episode's host scene and runs its start.
  void OpenHost();
  InteractiveEpisode01Manager* Host() const;
  // Starts scene `index` (0-based) under the host, as its previous and next buttons do.
  void StartScene(int index);
  // Starts the scene template (its package built) under the host as a one-scene episode;
  // for templates no episode lists, such as test-only variants.
  void StartTemplate(const std::string& templateName);
  // Until the host shows scene `index` with its manager started.
  bool WaitForScene(int index, int maxFrames = 600);
  SceneManagerBase* Scene() const;
  // Plays demo_content/scene_scripts/episode01/<file> to its end.
  bool PlayScript(const std::string& file, int maxFrames = 6000);
  bool PlayScriptText(const std::string& text, int maxFrames = 6000);
  // Until the selected profile holds `count` records.
  bool WaitForRecords(size_t count, int maxFrames = 1200);
  const std::vector<PlayedGameInfo>& Records() const;
  std::vector<std::string> EventNames() const;

  // Objects of the running scene, and where the main camera shows world points.
  engine::SceneObject* Object(const std::string& name) const;
  engine::Vector2 ScreenOf(float x, float y) const;

  engine::LogCapture log;
  engine::testing::World world{[] {
    engine::testing::WorldOptions o;
    o.sceneFolder = std::string(ZIBBO_SOURCE_ROOT) + "/app/scenes";
    return o;
  }()};

 private:
  std::string previousResources;
};
