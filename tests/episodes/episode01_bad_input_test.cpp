// Broken scene content: a missing picture or sound is reported once and the scene plays on;
// a scene package without its template gives the error message, loses its cached copy and
// the host goes back to the home screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/scene_manager.h"
#include "engine/core/stage.h"
#include "engine/input/input_script.h"
#include "engine/platform/paths.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/singleton.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "tests/episodes/episode01_fixture.h"

namespace {

using demo_content::PackageRecipe;

int LinesWith(const engine::LogCapture& log, const std::string& text) {
  int n = 0;
  for (const engine::LogLine& line : log.Lines())
    if (line.message.find(text) != std::string::npos) ++n;
  return n;
}

// Drops the clip of the object's sound source from the scene's template.
void Silence(nlohmann::json& node, const std::string& object) {
  if (node.value("name", "") == object)
    for (auto& c : node["components"])
      if (c.value("type", "") == "AudioSource") c["clip"] = nullptr;
  if (node.contains("children"))
    for (auto& child : node["children"]) Silence(child, object);
}

class Episode01BadInputTest : public Episode01Test {};

TEST_F(Episode01BadInputTest, AMissingPictureOrSoundIsReportedOnceAndTheScenePlaysOn) {
  BuildVariant("Scene03", [](PackageRecipe& r) {
    for (auto& strip : r.strips)
      if (strip.name == "Scene03_zibbo") strip.name = "Scene03_somebody_else";
    for (auto& asset : r.assets)
      if (asset.type == "Template") {
        nlohmann::json tree = nlohmann::json::parse(asset.inlineText);
        Silence(tree, "balloon");
        asset.inlineText = tree.dump();
      }
  });
  OpenHost();
  StartScene(2);
  ASSERT_TRUE(WaitForScene(2));
  // A loaded package is kept in the cache (the folder the next test sees cleared).
  EXPECT_TRUE(std::filesystem::exists(engine::Paths::PersistentDataPath() +
                                      "/Bundles/InteractiveEpisode01Package/Episode01_Scene03"));
  ASSERT_TRUE(PlayScript("scene03.jsonl"));
  ASSERT_TRUE(WaitForRecords(1));
  EXPECT_EQ(Records().back().SceneId, "Episode01Scene03");
  EXPECT_EQ(LinesWith(log, "Sprite strip \"Scene03_zibbo\" is not in the database"), 1);
  EXPECT_EQ(LinesWith(log, "\"balloon\" of scene"), 1);
}

TEST_F(Episode01BadInputTest, APackageWithoutItsTemplateShowsTheErrorAndGoesHome) {
  BuildVariant("Scene03", [](PackageRecipe& r) {
    for (auto& asset : r.assets)
      if (asset.type == "Template") asset.name = "NotTheScene";
  });
  OpenHost();
  StartScene(2);
  // The host shows the error panel and waits while it is open; its Ok (or the back key)
  // closes it and the host leaves for the home screen.
  ASSERT_TRUE(world.RunUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        return Singleton<ErrorPanelManager>::Instance()->IsOpened();
      },
      6000));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "holds no template \"Scene03\""));
  engine::InputScript::KeyPress(engine::KeyCode::Escape);
  ASSERT_TRUE(world.RunUntil(
      [&] { return world.stage().activeScene().name == "HomeScreen"; }, 600));
  // The broken copy is gone from the package cache, so the next play fetches it afresh.
  EXPECT_FALSE(std::filesystem::exists(engine::Paths::PersistentDataPath() +
                                       "/Bundles/InteractiveEpisode01Package/Episode01_Scene03"));
}

}  // namespace
