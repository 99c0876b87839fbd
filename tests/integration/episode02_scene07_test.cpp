// Episode 2's door, battery and cable scene on its own, from the episode host's menu, played
// by its replay fragment: Play, the miner, the battery, one wrong cable and the three right
// ones (found wherever the shuffle put them), the button. The scene is recorded as scored,
// its clips chain in order and it hands over to the end of the episode.
//
// The host names each scene's template by its place in the episode, so the episode here has
// seven scenes and the test starts the host on the seventh, as Play starts it on the first.
//
// ZIBBO_EP02_SCENE07_FRAMES=DIR keeps every tenth frame of the run as DIR/NNNNN.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "content/bundles_manager.h"
#include "engine/assets/data_asset.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_script.h"
#include "engine/render/gl_device.h"
#include "engine/render/screenshot_writer.h"
#include "engine/runtime/engine.h"
#include "engine/time/time.h"
#include "frame/plugin/file_system_plugin.h"
#include "frame/profiles/profile_manager.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "scene_engine/scene_manager_base.h"
#include "tests/integration/app_run.h"
#include "tests/support/episode02_content.h"
#include "tests/support/routine_runner.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace {

// Reaches the host's protected scene loading.
struct HostAccess : InteractiveEpisode02Manager {
  static constexpr auto load = &HostAccess::LoadScene;
};

class Episode02Scene07Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
    BundlesManager::ResetForTests();
    served = app.world().dataDir() + "/server";
    ASSERT_TRUE(ep02_test::Serve(served, {"InteractiveEpisode02Package", ep02_test::kClipsLd},
                                 {"sc_00", "sc_07", "common"}));
    BundlesManager::Instance().SetBaseUrl("file://" + served + "/");
    ProfileManager* profiles = ProfileManager::Instance();
    profiles->Initialize();
    profiles->GetProfiles()[0].Age = 3;
    profiles->SetSelectedProfile(profiles->GetProfiles()[0]);
  }
  void TearDown() override {
    if (screenshots) screenshots->Finish();
    if (hook) app.world().engine().RemovePhaseHook(*hook);
    BundlesManager::ResetForTests();
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
  }

  InteractiveEpisode02Manager* Host() {
    return engine::FindObjectOfType<InteractiveEpisode02Manager>();
  }
  bool Run(const std::function<bool()>& until, int maxFrames) {
    return app.world().RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::microseconds(300));
          Record();
          return until();
        },
        maxFrames);
  }
  // Each clip state of the scene's video object, in the order they are entered.
  void Record() {
    engine::SceneObject* movie = engine::SceneObject::Find("MovieRenderer");
    auto* machine = movie ? movie->GetComponent<VideoClipStateMachine>() : nullptr;
    if (!machine || !machine->currentState()) return;
    const std::string state = machine->currentState()->Name();
    if (states.empty() || states.back() != state) states.push_back(state);
  }
  void FetchClips() {
    test_support::RunToEnd(app.world(),
                           BundlesManager::DownloadAssetBundleIfNotCached(
                               ep02_test::kClipsLd,
                               app.world().CreateWith<test_support::RoutineRunner>("fetch"),
                               std::make_shared<DownloadStatus>()));
    ASSERT_FALSE(BundlesManager::Instance().hasError);
  }
  // The host menu with an episode that ends on this scene, the host started on it.
  void OpenScene() {
    ASSERT_TRUE(app.world().LoadScene("InteractiveEpisode02MainMenu"));
    app.Step();
    ASSERT_NE(Host(), nullptr);
    nlohmann::json names = nlohmann::json::array(), packages = nlohmann::json::array();
    for (int i = 1; i <= 7; ++i) {
      names.push_back("Ep02_Scene0" + std::to_string(i));
      packages.push_back("InteractiveEpisode02Package");
    }
    // Part of the episode only: its end is not the episode's, so no next-episode popup.
    Host()->nextEpisodePanel = {};
    Host()->sceneConfiguration = engine::DataAsset::FromJson(
        {{"components",
          {{{"type", "StreamedSceneEpisodeConfig"},
            {"ScenesPrefab", names},
            {"SceneBundles", packages}}}}},
        "ToScene07", "to_scene07.json");
    // Play starts the host's scene loading on the first scene; this starts it on the seventh.
    InteractiveEpisode02Manager* host = Host();
    host->StartRoutine((host->*HostAccess::load)(6, false));
    ASSERT_TRUE(Run(
        [&] {
          InteractiveEpisode02Manager* host = Host();
          return host && !host->loading() && host->content() && host->sceneIndex() == 6 &&
                 SceneManagerBase::CurrentSceneManager();
        },
        3000));
  }
  // Plays the scene's replay fragment to its end, then waits for the hand-over.
  void PlayFragment() {
    ASSERT_TRUE(engine::InputScript::LoadFile(
        (ep02_test::kSourceRoot / "demo_content/scene_scripts/episode02_scene07.jsonl").string()));
    ASSERT_TRUE(Run([] { return !engine::InputScript::isPlaying(); }, 6000));
    ASSERT_TRUE(Run([&] { return !Host()->loading() && !Host()->content(); }, 1200));
  }
  void KeepFrames() {
    const char* dir = std::getenv("ZIBBO_EP02_SCENE07_FRAMES");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    auto device = engine::GlDevice::CreateOffscreen(1280, 800);
    ASSERT_TRUE(device) << "no offscreen GL device for the frames";
    engine::Engine& e = app.world().engine();
    e.SetRenderDevice(std::move(device));
    screenshots.emplace();
    hook = e.AddPhaseHook(engine::FramePhase::EndOfFrame, [this, &e, out = std::string(dir)] {
      const int frame = engine::Time::frameCount();
      if (frame % 10) return;
      char name[32];
      std::snprintf(name, sizeof name, "/%05d.png", frame);
      screenshots->Save(e.renderDevice(), out + name);
    });
  }
  static std::string Problems(const engine::LogCapture& log) {
    std::string out;
    for (const auto& line : log.Lines())
      if (line.type == engine::LogType::Error || line.type == engine::LogType::Warning)
        out += line.message + "\n";
    return out;
  }

  app_test::AppRun app;
  std::string served;
  std::vector<std::string> states;
  std::optional<engine::ScreenshotWriter> screenshots;
  std::optional<int> hook;
};

TEST_F(Episode02Scene07Test, TheFragmentPlaysTheSceneFromTheMenuToItsHandOverAndItIsScored) {
  engine::LogCapture log;
  FetchClips();
  KeepFrames();
  OpenScene();
  PlayFragment();

  const std::vector<std::string> expected = {
      "Intro", "LoopTapBrannock", "OpenDoor",      "LoopTapBattery",
      "Happy", "ButtonActivation", "LoopTapButton", "Outro"};
  EXPECT_EQ(states, expected);
  const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  ASSERT_EQ(records.size(), 1u) << Problems(log);
  EXPECT_EQ(records[0].SceneId, "Episode02Scene07");
  EXPECT_FALSE(records[0].Skipped);
  for (float score : {records[0].Interaction, records[0].Recognition, records[0].Coordination}) {
    EXPECT_TRUE(std::isfinite(score));
    EXPECT_GE(score, 0);
    EXPECT_LE(score, 1);
  }
  EXPECT_EQ(log.Count(engine::LogType::Error), 0) << Problems(log);
  const auto events = app_test::AppRun::Events();
  for (const char* name : {"InteractiveEpisode02:Start:Scene07",
                           "InteractiveEpisode02:Complete:Scene07"})
    EXPECT_NE(std::find(events.begin(), events.end(), name), events.end()) << name;
}

}  // namespace
