// Broken scene content: a missing picture or sound is reported once and the scene plays on;
// a scene package without its template gives the error message, loses its cached copy and
// the host goes back to the home screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/scene_manager.h"
#include "engine/core/stage.h"
#include "engine/input/input_script.h"
#include "engine/platform/paths.h"
#include "frame/error_panel/error_panel_logic.h"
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

// A package without its template, and one whose file is not a package at all: either way
// the host shows the error message and waits while it is open; its Ok (or the back key)
// closes it and the host leaves for the home screen, the broken copy gone from the cache.
struct BrokenPackage {
  const char* name;
  bool corrupt;           // the served file overwritten with junk
  const char* errorLine;  // logged by the host, or empty
};
const BrokenPackage kBrokenPackages[] = {{"NoTemplate", false, "holds no template \"Scene03\""},
                                         {"NotAPackage", true, ""}};

class Episode01BrokenPackageTest : public Episode01Test,
                                   public ::testing::WithParamInterface<BrokenPackage> {};

TEST_P(Episode01BrokenPackageTest, ShowsTheErrorMessageClearsTheCacheAndGoesHome) {
  const BrokenPackage& c = GetParam();
  BuildVariant("Scene03", [&](PackageRecipe& r) {
    for (auto& asset : r.assets)
      if (asset.type == "Template" && !c.corrupt) asset.name = "NotTheScene";
  });
  if (c.corrupt) {
    std::ifstream rows(ServedFolder() + "/BundlesVersions.txt");
    std::string key, file, version, junk;
    while (rows >> key >> file >> version)
      if (key == std::string(kPackagePrefix) + "Scene03") junk = file;
    ASSERT_FALSE(junk.empty());
    std::ofstream(ServedFolder() + "/" + junk, std::ios::binary | std::ios::trunc)
        << "not a package";
  }
  OpenHost();
  StartScene(2);
  auto* panel = Singleton<ErrorPanelManager>::Instance();
  ASSERT_TRUE(world.RunUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        return panel->IsOpened();
      },
      6000));
  EXPECT_EQ(panel->errorPanelWindow->errorMessageResourceKey, "ErrorMessage");
  if (*c.errorLine) EXPECT_TRUE(log.Contains(engine::LogType::Error, c.errorLine));
  world.Step(30);
  engine::InputScript::KeyPress(engine::KeyCode::Escape);
  ASSERT_TRUE(world.RunUntil(
      [&] { return world.stage().activeScene().name == "HomeScreen"; }, 600));
  // The broken copy is gone from the package cache, so the next play fetches it afresh.
  EXPECT_FALSE(std::filesystem::exists(engine::Paths::PersistentDataPath() +
                                       "/Bundles/InteractiveEpisode01Package/Episode01_Scene03"));
  EXPECT_TRUE(Records().empty());
}

INSTANTIATE_TEST_SUITE_P(Episode01, Episode01BrokenPackageTest, ::testing::ValuesIn(kBrokenPackages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
