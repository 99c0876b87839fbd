// The episode host streaming scene packages from a content folder: play, each scene's end
// and its record, previous, the end of the episode, and a broken package.
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "content/bundles_manager.h"
#include "engine/assets/data_asset.h"
#include "engine/core/type_registry.h"
#include "engine/platform/analytics.h"
#include "engine/storage/files.h"
#include "engine/storage/prefs.h"
#include "frame/plugin/file_system_plugin.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/trigger_actions.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "tests/scene_engine/scene_fixture.h"
#include "tests/support/zip_builder.h"

namespace {

// A scene whose one main tap on "Target" ends it.
class FlowTapScene : public SceneManagerBase {
 public:
  // Filled from the package JSON through the field registered in RegisterOnce, so each loaded
  // scene reports its own id; the records are matched against it.
  std::string sceneId;
  std::string GetSceneId() override { return sceneId; }

 protected:
  // These values make the expected scores computable. The duration limits are in seconds: a scene
  // ended well before 100 s gets the full coordination score, and the first two misses are covered
  // by the bonus.
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) override {
    s.InteractivityBonus.SetDefaultValue(2);
    s.CoordinationMinDuration.SetDefaultValue(100);
    s.CoordinationMaxDuration.SetDefaultValue(200);
  }
  void RegisterActions() override {
    // The target arrives as a child of the loaded template, so it is looked up when the actions
    // are registered. A scene without that child hands a null target to the tap action instead of
    // dereferencing a missing transform.
    engine::SceneObject* target = sceneObject().transform().Find("Target")
                                      ? &sceneObject().transform().Find("Target")->sceneObject()
                                      : nullptr;
    // The empty Targets leave nothing to fade, so the tap moves straight on to the record and the
    // hand-over. As the action is a main one, a hit on it counts towards recognition.
    RegisterAction(std::make_shared<TapAction>(target),
                   {std::make_shared<GoToNextScene>(GoToNextScene::Targets{})})
        ->SetIsMainAction(true);
  }
};

// SetUp calls this before every test, but the type registry is global to the process. The static
// initialiser runs its lambda on the first call and later calls do nothing, so no type is
// registered twice.
void RegisterOnce() {
  static bool done = [] {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    RegisterAllTypes(registry);
    registry.Component<FlowTapScene, SceneManagerBase>("FlowTapScene")
        .Field("sceneId", &FlowTapScene::sceneId);
    return true;
  }();
  (void)done;
}

// The same key has to appear in the catalogue, in the host configuration and in the analytics
// event. Key(1) gives "InteractiveEpisode01Package/Episode01_Scene01"; the zero is fixed, so n is
// a single digit.
std::string Key(int n) {
  return "InteractiveEpisode01Package/Episode01_Scene0" + std::to_string(n);
}

// Builds a package in memory: a zip holding a manifest and the scene's JSON. Without the template
// the scene file is still in the zip, but the manifest does not list it, which gives a readable
// package whose scene cannot be found.
std::string ScenePackage(int n, bool withTemplate = true) {
  std::string name = "Scene0" + std::to_string(n);
  // The 100 x 100 collider sits on a child with no position of its own. With the fixture's camera
  // a tap at (0, 0) lands on it and one at (300, 300) is far outside.
  nlohmann::json scene = {
      {"name", name},
      {"components", {{{"type", "FlowTapScene"}, {"sceneId", "FlowScene0" + std::to_string(n)}}}},
      {"children",
       {{{"name", "Target"},
         {"components", {{{"type", "BoxCollider2D"}, {"size", {100, 100}}}}}}}}};
  nlohmann::json manifest = {{"assets", nlohmann::json::array()}};
  // The asset's name must equal the entry in the host's ScenesPrefab list, here "Scene01" for n =
  // 1, because the host asks the package for its template by that name.
  if (withTemplate)
    manifest["assets"].push_back({{"name", name}, {"type", "Template"}, {"path", "scene.json"}});
  auto bytes =
      test_support::MakeZip({{"manifest.json", manifest.dump()}, {"scene.json", scene.dump()}});
  return std::string(bytes.begin(), bytes.end());
}

class EpisodeFlowTest : public scene_test::SceneFixture {
 protected:
  // The order matters: the manager is reset first, then the catalogue and packages are written,
  // and the base URL is set last, so the address is in place before a test creates its host.
  void SetUp() override {
    RegisterOnce();
    engine::Analytics::ResetForTests();
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
    BundlesManager::ResetForTests();
    served = world.dataDir() + "/server";
    std::string catalogue;
    for (int n = 1; n <= 3; ++n) {
      // Each catalogue line ties a package key to its file name. The name must match the file
      // published just below, or the key would lead to a file that does not exist.
      catalogue += Key(n) + " scene" + std::to_string(n) + ".unity3d 1\n";
      Publish("scene" + std::to_string(n) + ".unity3d", ScenePackage(n));
    }
    Publish("BundlesVersions.txt", catalogue);
    // A file URL into the world's own data folder lets the packages take the download path without
    // a network.
    BundlesManager::Instance().SetBaseUrl("file://" + served + "/");
  }
  // Both resets clear state shared by the whole process. The error panel hook matters most: a test
  // may leave a lambda there that refers to its local variables, which are gone once its body
  // returns.
  void TearDown() override {
    BundlesManager::ResetForTests();
    HostLinks::ResetForTests();
  }
  // Returns void because a fatal assertion needs that. A failed write ends this helper and marks
  // the test as failed, but the caller carries on. Publishing the same name again replaces the
  // file's text.
  void Publish(const std::string& name, const std::string& content) {
    ASSERT_TRUE(engine::Files::WriteText(served + "/" + name, content));
  }

  // Builds the configuration in memory and gives it to the host before the first step, so the host
  // starts with it in place. ScenesPrefab and SceneBundles are parallel lists: entry i of one
  // names the template inside the package at entry i of the other.
  InteractiveEpisode01Manager* Host() {
    nlohmann::json config = {{"name", "Episode"},
                             {"components",
                              {{{"type", "StreamedSceneEpisodeConfig"},
                                {"ScenesPrefab", {"Scene01", "Scene02", "Scene03"}},
                                {"SceneBundles", {Key(1), Key(2), Key(3)}}}}}};
    configuration = engine::DataAsset::FromJson(config, "Episode", "episode.json");
    auto* host = world.CreateWith<InteractiveEpisode01Manager>("Host");
    host->sceneConfiguration = configuration;
    // The play and complete events and the first-time preference all carry this name, so the
    // strings expected below depend on it.
    host->tmpCurrentConfiguration.sceneName = "InteractiveEpisode01";
    world.Step();
    return host;
  }
  // A scene is ready when three things hold together: the load is over, the host has content, and
  // a scene manager is current. The state of a scene already on show also meets this, so after an
  // ending wait for loading to begin first, or a slow ending would pass for the next scene.
  bool WaitForScene(InteractiveEpisode01Manager* host) {
    return world.RunUntil(
        [&] {
          // Stepped frames take hardly any real time, so each poll sleeps briefly to let work
          // outside the frame loop finish.
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return !host->loading() && host->content() && SceneManagerBase::CurrentSceneManager();
        },
        2000);
  }
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : engine::Analytics::Events()) names.push_back(e.name);
    return names;
  }

  std::string served;
  // Held by the fixture too, so the asset lives on after Host() returns.
  std::shared_ptr<engine::DataAsset> configuration;
};

TEST_F(EpisodeFlowTest, ThreeScenesPlayOneAfterAnotherAndEachRecordsItsScores) {
  InteractiveEpisode01Manager* host = Host();
  host->PlayOnClick(false);
  EXPECT_EQ(engine::Prefs::GetInt("FirstTimeInteractiveEpisode01"), 1);
  for (int n = 1; n <= 3; ++n) {
    ASSERT_TRUE(WaitForScene(host)) << n;
    EXPECT_EQ(host->sceneIndex(), n - 1);
    Tap(300, 300);  // a miss (and its touch-down)
    Tap(0, 0);      // the target (its touch-down is a miss too)
  }
  // After the third ending there is no next scene, so the host ends up idle and without content,
  // unlike between scenes, where new content follows.
  ASSERT_TRUE(world.RunUntil([&] { return !host->loading() && !host->content(); }, 400));
  const auto& records = Records();
  // Fatal on purpose: the loop below indexes three records and would read past the end of a
  // shorter list.
  ASSERT_EQ(records.size(), 3u);
  for (int n = 1; n <= 3; ++n) {
    const PlayedGameInfo& r = records[n - 1];
    EXPECT_EQ(r.SceneId, "FlowScene0" + std::to_string(n));
    EXPECT_FALSE(r.Skipped);
    EXPECT_FLOAT_EQ(r.Interaction, 1);   // 3 misses beyond the bonus of 2: min(0, 1) + 1
    EXPECT_FLOAT_EQ(r.Recognition, 1);   // the one good tap was main
    EXPECT_FLOAT_EQ(r.Coordination, 1);  // well under 100 s
  }
  // Only the presence of the events is checked, not their order or how often they occur.
  std::vector<std::string> events = Events();
  for (const char* expected :
       {"InteractiveEpisode01:Play",
        "Episode01:Start:InteractiveEpisode01Package/Episode01_Scene01",
        "InteractiveEpisode01:Complete:Scene01", "InteractiveEpisode01:Complete:Scene03"})
    EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << expected;
  // One package at a time: the ones played before are unloaded.
  EXPECT_EQ(BundlesManager::Instance().GetAssetBundle(Key(1)), nullptr);
}

TEST_F(EpisodeFlowTest, ASceneEndWhileLoadingIsIgnoredAndRecordsNothing) {
  InteractiveEpisode01Manager* host = Host();
  host->PlayOnClick(false);
  ASSERT_TRUE(WaitForScene(host));
  auto end = std::make_shared<GoToNextScene>(GoToNextScene::Targets{});
  // With no targets to fade, the ending takes effect inside Execute, so loading is already true on
  // the next line without a step.
  end->Execute(nullptr);
  EXPECT_TRUE(host->loading());
  end->Execute(nullptr);  // a second ending during the load
  ASSERT_TRUE(WaitForScene(host));
  // Had the second ending counted, the index would be 2 and there would be two records.
  EXPECT_EQ(host->sceneIndex(), 1);
  EXPECT_EQ(Records().size(), 1u);
}

TEST_F(EpisodeFlowTest, APackageWithoutItsTemplateShowsTheErrorClearsTheCacheAndLeaves) {
  // Overwrites the good package from SetUp. It has to come before play, which fetches the file.
  Publish("scene1.unity3d", ScenePackage(1, false));
  std::vector<std::string> shown;
  HostLinks::showErrorPanel = [&shown](const std::string& key) { shown.push_back(key); };
  InteractiveEpisode01Manager* host = Host();
  host->PlayOnClick(false);
  // Waits for the error and for the end of the load, since the checks on the cache folder and the
  // content need the host to have finished cleaning up.
  ASSERT_TRUE(world.RunUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !shown.empty() && !host->loading();
      },
      2000));
  EXPECT_EQ(shown, std::vector<std::string>{"ErrorMessage"});
  EXPECT_FALSE(engine::Files::Exists(*BundlesManager::PackageFolder(Key(1))));
  EXPECT_EQ(host->content(), nullptr);
  EXPECT_TRUE(log.Contains("holds no template \"Scene01\""));
}

TEST_F(EpisodeFlowTest, PreviousRecordsASkipAndGoesBackWithTheLeavesInverted) {
  InteractiveEpisode01Manager* host = Host();
  host->PlayOnClick(false);
  ASSERT_TRUE(WaitForScene(host));
  Tap(0, 0);
  // The old scene still satisfies WaitForScene right after the tap, so the start of the load is
  // awaited first. The same pair of waits follows GoPrev.
  ASSERT_TRUE(world.RunUntil([&] { return host->loading(); }, 100));
  ASSERT_TRUE(WaitForScene(host));
  ASSERT_EQ(host->sceneIndex(), 1);
  host->GoPrev();
  ASSERT_TRUE(world.RunUntil([&] { return host->loading(); }, 100));
  ASSERT_TRUE(WaitForScene(host));
  EXPECT_EQ(host->sceneIndex(), 0);
  // The first record is the completed first scene; the second is the scene left through GoPrev,
  // marked as skipped.
  ASSERT_EQ(Records().size(), 2u);
  EXPECT_EQ(Records()[1].SceneId, "FlowScene02");
  EXPECT_TRUE(Records()[1].Skipped);
  host->GoPrev();  // refused on the first scene
  world.Step();
  EXPECT_FALSE(host->loading());
}

TEST_F(EpisodeFlowTest, TheBackKeyAsksTheEndPopupWhoseChoiceDecides) {
  InteractiveEpisode01Manager* host = Host();
  auto* popup = world.CreateWith<SimpleNextEpisodePopup>("NextEpisode");
  host->nextEpisodePanel = popup;
  world.Step();
  host->PlayOnClick(false);
  ASSERT_TRUE(WaitForScene(host));

  engine::InputScript::KeyPress(engine::KeyCode::Escape);
  world.Step(3);
  ASSERT_TRUE(popup->IsOpened());
  Tap(0, 0);  // under the popup: nothing counts
  EXPECT_EQ(SceneManagerBase::CurrentSceneManager()->goodTaps(), 0);
  EXPECT_EQ(SceneManagerBase::CurrentSceneManager()->missedTaps(), 0);
  popup->ClosePanel();  // tapped outside: TapOut, the scene goes on
  world.Step(3);
  EXPECT_NE(host->content(), nullptr);
  EXPECT_FALSE(host->loading());

  engine::InputScript::KeyPress(engine::KeyCode::Escape);
  world.Step(3);
  ASSERT_TRUE(popup->IsOpened());
  // The choice is set before the panel closes, because closing is what hands the result to the
  // host.
  popup->PanelResult = NextEpisodePanelResult::Home;
  popup->ClosePanel();
  world.Step();
  EXPECT_TRUE(host->loading());
  // Home leaves the episode: the host loads, then drops its content, and no next scene takes its
  // place.
  EXPECT_TRUE(world.RunUntil([&] { return host->content() == nullptr; }, 200));
}

}  // namespace
