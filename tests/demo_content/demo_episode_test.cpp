// The demo episode from its built packages: the host menu's Play, the three scenes played
// by scripted input (tap, drag, wipe or swipe), each handing over to the next, and the
// records and design events they leave.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/register_types.h"
#include "content/bundles_manager.h"
#include "demo_content/builder/content_builder.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/platform/analytics.h"
#include "engine/platform/paths.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "frame/error_panel/error_panel_logic.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/plugin/file_system_plugin.h"
#include "frame/profiles/profile_manager.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "scene_engine/scene_manager_base.h"
#include "toolkit/masks/writable_mask_renderer2.h"

namespace fs = std::filesystem;
using engine::Vector2;

namespace {

const fs::path kRoot = fs::path(ZIBBO_SOURCE_ROOT);

class DemoEpisodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
    RegisterAllTypes(engine::TypeRegistry::Global());
    RegisterAllLoaders();
    previousResources = engine::Paths::ResourcesPath();
    engine::Paths::SetResourcesPath((kRoot / "app/resources").string());
    engine::Analytics::ResetForTests();
    BundlesManager::ResetForTests();
    Singleton<ProfileManager>::ResetForTests();
    Singleton<ErrorPanelManager>::ResetForTests();

    served = world.dataDir() + "/server";
    auto recipes = demo_content::ContentBuilder::ReadRecipes((kRoot / "demo_content").string());
    ASSERT_TRUE(recipes);
    for (const auto& recipe : *recipes)
      if (recipe.key.starts_with("InteractiveEpisode01Package/Episode01_Demo")) episode.push_back(recipe);
    ASSERT_EQ(episode.size(), 3u);
    for (const auto& recipe : episode)
      ASSERT_TRUE(demo_content::ContentBuilder::BuildPackage(recipe, served));
    ASSERT_TRUE(engine::Files::WriteText(served + "/BundlesVersions.txt",
                                         demo_content::ContentBuilder::CatalogueText(episode)));
    BundlesManager::Instance().SetBaseUrl("file://" + served + "/");

    ProfileManager* profiles = ProfileManager::Instance();
    profiles->Initialize();
    profiles->GetProfiles()[1].Age = 3;
    profiles->SetSelectedProfile(profiles->GetProfiles()[1]);
  }
  void TearDown() override {
    BundlesManager::ResetForTests();
    engine::Paths::SetResourcesPath(previousResources);
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
  }

  // Serves a changed copy of a scene's package in place of the built one: its template
  // (the file beside its recipe) passed through `change`.
  void ServeVariant(const std::string& key, const std::function<void(nlohmann::json&)>& change) {
    auto it = std::find_if(episode.begin(), episode.end(), [&](const auto& r) { return r.key == key; });
    ASSERT_NE(it, episode.end()) << key;
    demo_content::PackageRecipe variant = *it;
    for (auto& asset : variant.assets)
      if (asset.type == "Template") {
        std::optional<std::string> text =
            engine::Files::ReadText(variant.sourceDir + "/" + asset.source);
        ASSERT_TRUE(text) << asset.source;
        nlohmann::json tree = nlohmann::json::parse(*text);
        change(tree);
        asset.inlineText = tree.dump(1) + "\n";
      }
    ASSERT_TRUE(demo_content::ContentBuilder::BuildPackage(variant, served));
  }
  InteractiveEpisode01Manager* Host() {
    return engine::FindObjectOfType<InteractiveEpisode01Manager>();
  }
  // Steps frames until the condition holds, for at most `seconds` of wall time: packages
  // load on worker threads, however loaded the machine.
  bool Until(const std::function<bool()>& condition, double seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool WaitForScene(int index) {
    return Until([&] {
      InteractiveEpisode01Manager* host = Host();
      return host && !host->loading() && host->content() && host->sceneIndex() == index &&
             SceneManagerBase::CurrentSceneManager();
    });
  }
  bool EndPopupOpen() {
    auto* popup = engine::FindObjectOfType<NextEpisodePopupBase>(true);
    return popup && popup->IsOpened();
  }
  // The host camera shows world units as pixels, the origin at the screen's centre.
  static Vector2 Screen(float x, float y) { return Vector2(x + 640, y + 400); }
  void Tap(float x, float y) {
    engine::InputScript::Tap(Screen(x, y));
    world.Step(3);
  }
  void Drag(Vector2 from, Vector2 to) {
    engine::InputScript::Drag(Screen(from.x, from.y), Screen(to.x, to.y), 10);
    world.Step(14);
  }

  engine::LogCapture log;
  engine::testing::World world{[] {
    engine::testing::WorldOptions o;
    o.sceneFolder = (kRoot / "app/scenes").string();
    return o;
  }()};
  std::string served;
  std::vector<demo_content::PackageRecipe> episode;
  std::string previousResources;
};

TEST_F(DemoEpisodeTest, PlayRunsTheThreeScenesAndRecordsEach) {
  ASSERT_TRUE(world.LoadScene("DemoEpisodeMainMenu"));
  world.Step();
  ASSERT_NE(Host(), nullptr);
  ASSERT_TRUE(engine::InputScript::TapAt("PlayBtn"));
  ASSERT_TRUE(WaitForScene(0));

  Tap(0, 300);   // empty: a miss, and its touch-down
  Tap(-300, 0);  // the friend: good, not main
  Tap(200, 0);   // the target ends the scene
  ASSERT_TRUE(WaitForScene(1));
  Drag(Vector2(-300, 0), Vector2(300, 0));  // the block into its slot
  ASSERT_TRUE(WaitForScene(2));
  Drag(Vector2(-420, 240), Vector2(-100, 240));  // the cloud swiped right blows the fog away
  // The last scene's end opens the end popup over it; its Home leaves for the home screen.
  ASSERT_TRUE(world.RunUntil([&] { return EndPopupOpen(); }, 400));
  world.Step(30);  // its entrance
  ASSERT_TRUE(engine::InputScript::TapAt("HomeBtn"));
  ASSERT_TRUE(world.RunUntil([&] { return world.stage().activeScene().name == "HomeScreen"; }, 400));

  const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  ASSERT_EQ(records.size(), 3u);
  struct Expected {
    const char* id;
    float interaction, recognition;
    // The scenes fade for a second before they record, so the ending gesture is counted:
    // scene 1 has the friend's and the star's taps, one of them main.
  } expected[] = {
      {"DemoEpisodeScene01", 1, 0.5f}, {"DemoEpisodeScene02", 1, 1}, {"DemoEpisodeScene03", 1, 1}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(records[i].SceneId, expected[i].id);
    EXPECT_FALSE(records[i].Skipped);
    EXPECT_FLOAT_EQ(records[i].Interaction, expected[i].interaction) << i;
    EXPECT_FLOAT_EQ(records[i].Recognition, expected[i].recognition) << i;
    EXPECT_FLOAT_EQ(records[i].Coordination, 1) << i;  // well under 20 s each
  }
  std::vector<std::string> events;
  for (const auto& e : engine::Analytics::Events()) events.push_back(e.name);
  for (const char* name :
       {"InteractiveEpisode01:Play", "InteractiveEpisode01:Complete:Scene01",
        "InteractiveEpisode01:Complete:Scene02", "InteractiveEpisode01:Complete:Scene03"})
    EXPECT_NE(std::find(events.begin(), events.end(), name), events.end()) << name;
  EXPECT_TRUE(log.Contains("Found an episode manager! GO TO NEXT SCENE!"));
}

TEST_F(DemoEpisodeTest, TheReplayScriptPlaysTheSameRoad) {
  ASSERT_TRUE(world.LoadScene("DemoEpisodeMainMenu"));
  ASSERT_TRUE(engine::InputScript::LoadFile(
      (kRoot / "demo_content/scene_scripts/demo_episode.jsonl").string()));
  ASSERT_TRUE(world.RunUntil(
      [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !engine::InputScript::isPlaying();
      },
      3000));
  const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(world.stage().activeScene().name, "HomeScreen");
  EXPECT_EQ(records[0].SceneId, "DemoEpisodeScene01");
  EXPECT_EQ(records[1].SceneId, "DemoEpisodeScene02");
  EXPECT_EQ(records[2].SceneId, "DemoEpisodeScene03");
  // Scene 1: the empty tap is a miss twice (its tap and its touch-down), the friend and
  // the star are good: d = min(0, 2 - 2) + 2.
  EXPECT_FLOAT_EQ(records[0].Interaction, 1);
  EXPECT_FLOAT_EQ(records[0].Recognition, 0.5f);
  // Scene 3: three strokes begun on the fog, all main; no miss.
  EXPECT_FLOAT_EQ(records[2].Recognition, 1);
  EXPECT_TRUE(log.Contains("Tap : Target"));
}

// The fog is wiped by the drags that begin on it, along the finger; what the cloud's word
// does at once, the strokes do bit by bit, and the scene ends once 60 % is gone.
TEST_F(DemoEpisodeTest, WipingTheFogEndsThePaintScene) {
  ASSERT_TRUE(world.LoadScene("DemoEpisodeMainMenu"));
  world.Step();
  ASSERT_TRUE(engine::InputScript::TapAt("PlayBtn"));
  ASSERT_TRUE(WaitForScene(0));
  Tap(200, 0);
  ASSERT_TRUE(WaitForScene(1));
  Drag(Vector2(-300, 0), Vector2(300, 0));
  ASSERT_TRUE(WaitForScene(2));
  auto* fog = engine::SceneObject::Find("Fog")->GetComponent<WritableMaskRenderer2>();
  ASSERT_NE(fog, nullptr);
  EXPECT_FLOAT_EQ(fog->GetFillingRate(), 1);
  // One stroke off the fog changes nothing; one across it clears a band.
  ASSERT_TRUE(engine::InputScript::LoadText(
      R"({"drag": [100, 100], "to": [300, 100], "hold": 10, "frames": 10})"));
  ASSERT_TRUE(world.RunUntil([] { return !engine::InputScript::isPlaying(); }, 200));
  world.StepSeconds(0.7);
  EXPECT_FLOAT_EQ(fog->GetFillingRate(), 1);
  ASSERT_TRUE(engine::InputScript::LoadText(
      R"({"drag": [410, 470], "to": [870, 470], "hold": 10, "frames": 20})"));
  ASSERT_TRUE(world.RunUntil([] { return !engine::InputScript::isPlaying(); }, 200));
  world.StepSeconds(0.7);
  EXPECT_LT(fog->GetFillingRate(), 0.8f);
  EXPECT_GT(fog->GetFillingRate(), 0.4f);
  EXPECT_EQ(SceneManagerBase::CurrentSceneManager()->GetSceneId(), "DemoEpisodeScene03");
  ASSERT_TRUE(engine::InputScript::LoadText(
      "{\"drag\": [870, 360], \"to\": [410, 360], \"hold\": 10, \"frames\": 20}\n"
      "{\"drag\": [410, 250], \"to\": [870, 250], \"hold\": 10, \"frames\": 20}"));
  ASSERT_TRUE(world.RunUntil([&] { return EndPopupOpen(); }, 600));
  const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].SceneId, "DemoEpisodeScene03");
  // The stroke off the fog was one miss (its touch-down), under the bonus.
  EXPECT_FLOAT_EQ(records[2].Interaction, 1);
  EXPECT_FLOAT_EQ(records[2].Recognition, 1);
}

}  // namespace

namespace {

// A scene package that arrives broken: the error panel opens with "ErrorMessage", and once
// the child closes it the package's cache is cleared (the next try downloads it again) and
// the home screen loads. Nothing is left waiting under the leaves.
TEST_F(DemoEpisodeTest, ABrokenScenePackageShowsTheErrorClearsItsCacheAndGoesHome) {
  const std::string key = "InteractiveEpisode01Package/Episode01_DemoScene02";
  ASSERT_TRUE(engine::Files::WriteText(served + "/" + key + ".bundle", "not a package"));
  ASSERT_TRUE(world.LoadScene("DemoEpisodeMainMenu"));
  world.Step();
  ASSERT_TRUE(engine::InputScript::TapAt("PlayBtn"));
  ASSERT_TRUE(WaitForScene(0));
  Tap(200, 0);
  auto* panel = Singleton<ErrorPanelManager>::Instance();
  ASSERT_TRUE(Until([&] { return panel->IsOpened(); }));
  world.Step(30);
  EXPECT_EQ(panel->errorPanelWindow->errorMessageResourceKey, "ErrorMessage");
  EXPECT_TRUE(Host()->loading());
  ASSERT_TRUE(engine::InputScript::TapAt("Ok"));
  ASSERT_TRUE(world.RunUntil([&] { return world.stage().activeScene().name == "HomeScreen"; }, 400));
  EXPECT_FALSE(fs::exists(engine::Paths::PersistentDataPath() + "/Bundles/" + key));
  const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].SceneId, "DemoEpisodeScene01");
}

}  // namespace

namespace {

// A drag scene whose slot is missing from its template: each drop logs one line naming the
// reaction and its action, the scene goes on (the block cannot be placed), and the child's
// next button leaves it, recorded as skipped, for the last scene.
TEST_F(DemoEpisodeTest, AMissingDropTargetIsLoggedPerDropAndTheSceneCanStillBeLeft) {
  ServeVariant("InteractiveEpisode01Package/Episode01_DemoScene02", [](nlohmann::json& tree) {
    auto& children = tree["children"];
    for (auto it = children.begin(); it != children.end(); ++it)
      if (it->value("name", "") == "Slot") {
        children.erase(it);
        break;
      }
  });
  ASSERT_TRUE(world.LoadScene("DemoEpisodeMainMenu"));
  world.Step();
  ASSERT_TRUE(engine::InputScript::TapAt("PlayBtn"));
  ASSERT_TRUE(WaitForScene(0));
  Tap(200, 0);
  ASSERT_TRUE(WaitForScene(1));
  ASSERT_EQ(engine::SceneObject::Find("Slot"), nullptr);
  auto skipped = [&] {
    int n = 0;
    for (const engine::LogLine& line : log.Lines())
      n += line.message.find("SnapOnDragEnd of action \"BlockDragEnd\": its destination is "
                             "missing; the reaction is skipped.") != std::string::npos;
    return n;
  };
  Drag(Vector2(-300, 0), Vector2(300, 0));
  world.StepSeconds(1);
  EXPECT_EQ(skipped(), 1);
  Drag(Vector2(300, 0), Vector2(0, 100));
  world.StepSeconds(1);
  EXPECT_EQ(skipped(), 2);
  EXPECT_EQ(Host()->sceneIndex(), 1);
  EXPECT_FALSE(Host()->loading());

  ASSERT_TRUE(engine::InputScript::TapAt("NextBtn"));
  ASSERT_TRUE(WaitForScene(2));
  const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].SceneId, "DemoEpisodeScene02");
  EXPECT_TRUE(records[1].Skipped);
}

}  // namespace
