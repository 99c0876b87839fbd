// Episode 2's host with its first four scenes, from their built packages: Play, the film
// opening, the tilt room in keyboard mode (the right arrow held), the cart run (right-arrow
// presses), the boards dragged onto their outlines. The first three are recorded as skipped,
// the boards scored, in order; the physics scenes leave the
// world's gravity as they found it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "content/bundles_manager.h"
#include "engine/assets/data_asset.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics_2d.h"
#include "engine/time/time.h"
#include "frame/plugin/file_system_plugin.h"
#include "frame/profiles/profile_manager.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "scene_engine/scene_manager_base.h"
#include "tests/integration/app_run.h"
#include "tests/support/episode02_content.h"
#include "tests/support/routine_runner.h"

namespace {

using engine::KeyCode;
using engine::Physics2D;

class Episode02OpeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
    BundlesManager::ResetForTests();
    served = app.world().dataDir() + "/server";
    ASSERT_TRUE(ep02_test::Serve(served, {"InteractiveEpisode02Package", ep02_test::kClipsLd},
                                 {"sc_00", "sc_00_02_uscita", "sc_04", "common"}));
    BundlesManager::Instance().SetBaseUrl("file://" + served + "/");
    ProfileManager* profiles = ProfileManager::Instance();
    profiles->Initialize();
    profiles->GetProfiles()[0].Age = 3;
    profiles->SetSelectedProfile(profiles->GetProfiles()[0]);
  }
  void TearDown() override {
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
          return until();
        },
        maxFrames);
  }
  bool WaitForScene(int index) {
    return Run(
        [&] {
          InteractiveEpisode02Manager* host = Host();
          return host && !host->loading() && host->content() && host->sceneIndex() == index &&
                 SceneManagerBase::CurrentSceneManager();
        },
        3000);
  }
  // Until the scene on the host has gone: its manager is destroyed, the next not loaded yet.
  bool WaitForSceneGone() {
    return Run([&] { return !Host()->content(); }, 3000);
  }

  // Every warning and error, for a failure's message.
  static std::string Problems(const engine::LogCapture& log) {
    std::string out;
    for (const auto& line : log.Lines())
      if (line.type == engine::LogType::Error || line.type == engine::LogType::Warning)
        out += line.message + "\n";
    return out;
  }

  app_test::AppRun app;
  std::string served;
};

TEST_F(Episode02OpeningTest, FourScenesPlayAndAreRecordedInOrder) {
  engine::LogCapture log;
  // The tile's download fetches the clips before the host starts.
  test_support::RunToEnd(app.world(),
                         BundlesManager::DownloadAssetBundleIfNotCached(
                             ep02_test::kClipsLd,
                             app.world().CreateWith<test_support::RoutineRunner>("fetch"),
                             std::make_shared<DownloadStatus>()));
  ASSERT_FALSE(BundlesManager::Instance().hasError);

  ASSERT_TRUE(app.world().LoadScene("InteractiveEpisode02MainMenu"));
  app.Step();
  ASSERT_NE(Host(), nullptr);
  Host()->sceneConfiguration = engine::DataAsset::FromJson(
      {{"components",
        {{{"type", "StreamedSceneEpisodeConfig"},
          {"ScenesPrefab", {"Ep02_Scene01", "Ep02_Scene02", "Ep02_Scene03", "Ep02_Scene04"}},
          {"SceneBundles",
           {"InteractiveEpisode02Package", "InteractiveEpisode02Package",
            "InteractiveEpisode02Package", "InteractiveEpisode02Package"}}}}}},
      "FourScenes", "four_scenes.json");
  ASSERT_TRUE(engine::InputScript::TapAt("PlayBtn"));

  // The opening plays on by itself and hands over after 13 s.
  ASSERT_TRUE(WaitForScene(0)) << Problems(log);
  ASSERT_TRUE(WaitForSceneGone());
  ASSERT_TRUE(WaitForScene(1)) << Problems(log);
  EXPECT_EQ(Physics2D::gravity(), Physics2D::kDefaultGravity);

  // The right arrow held 0.45 s turns the gravity 45 degrees clockwise: both roll left
  // into the chute.
  engine::InputScript::KeyDown(KeyCode::RightArrow);
  app.Step(27);
  engine::InputScript::KeyUp(KeyCode::RightArrow);
  app.Step();
  EXPECT_NEAR(Physics2D::gravity().x, -6.94f, 0.3f);
  ASSERT_TRUE(WaitForSceneGone());
  EXPECT_EQ(Physics2D::gravity(), Physics2D::kDefaultGravity) << "put back when the room went";
  ASSERT_TRUE(WaitForScene(2)) << Problems(log);

  // Five presses steer at full force; the run ends at the track's end trigger.
  for (int i = 0; i < 5; ++i) {
    engine::InputScript::KeyPress(KeyCode::RightArrow);
    app.Step(3);
  }
  ASSERT_TRUE(WaitForSceneGone());
  EXPECT_EQ(Physics2D::gravity(), Physics2D::kDefaultGravity) << "put back when the run went";
  ASSERT_TRUE(WaitForScene(3)) << Problems(log);

  // The boards: after their 3 s wake the purple one dropped short glides back, then each
  // onto its outline; the scene hands over 6.5 s after the happy clip began.
  const float boardsFrom = engine::Time::time();
  app.Step(4 * 60);
  auto dragTo = [&](const std::string& board, const std::string& place) {
    auto from = engine::InputScript::ScreenPointOf(board);
    auto to = engine::InputScript::ScreenPointOf(place);
    ASSERT_TRUE(from && to) << board;
    engine::InputScript::Drag(*from, *to, 15);
    app.Step(60);
  };
  ASSERT_TRUE(engine::InputScript::DragAt("02_tavola_viola", engine::Vector2(0, 120), 15));
  app.Step(60);
  dragTo("01_tavola_verde", "04_tratt_verde");
  dragTo("02_tavola_viola", "05_tratt_viola");
  dragTo("03_tavola_gialla", "06_tratt_giallo");
  const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  ASSERT_TRUE(Run([&] { return records.size() == 4; }, 1200));  // recorded as it hands over
  const float boardsTook = engine::Time::time() - boardsFrom;
  ASSERT_TRUE(WaitForSceneGone());
  ASSERT_TRUE(Run([&] { return !Host()->loading() && !Host()->content(); }, 600));

  ASSERT_EQ(records.size(), 4u);
  // Four grabs, all main and good, at age 3 (no bonuses against misses): interactivity
  // 4 / 4 = 1 and recognition min(1, (1 + 4) / 4) = 1; coordination falls from 1 at 8 s to
  // 0 at 35 s of play.
  EXPECT_EQ(records[3].SceneId, "Episode02Scene04");
  EXPECT_FALSE(records[3].Skipped);
  EXPECT_FLOAT_EQ(records[3].Interaction, 1);
  EXPECT_FLOAT_EQ(records[3].Recognition, 1);
  EXPECT_NEAR(records[3].Coordination, 1 - (boardsTook - 8) / 27, 0.03f);
  const char* ids[] = {"Episode02Scene01", "Episode02Scene02", "Episode02Scene03"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(records[i].SceneId, ids[i]);
    EXPECT_TRUE(records[i].Skipped) << ids[i];
  }
  for (const char* line : {"Gyroscope is support: False", "Accellerometer is support: False",
                           "Enable Keyboard input"})
    EXPECT_TRUE(log.Contains(engine::LogType::Log, line)) << line;
  EXPECT_FALSE(log.Contains("Enable Gyroscope"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0) << Problems(log);
  const auto events = app_test::AppRun::Events();
  for (const char* name : {"InteractiveEpisode02:Complete:Scene01",
                           "InteractiveEpisode02:Complete:Scene03",
                           "InteractiveEpisode02:Start:Scene02"})
    EXPECT_NE(std::find(events.begin(), events.end(), name), events.end()) << name;
}

TEST_F(Episode02OpeningTest, TheReplayScriptPlaysTheSameRoad) {
  engine::LogCapture log;
  test_support::RunToEnd(app.world(),
                         BundlesManager::DownloadAssetBundleIfNotCached(
                             ep02_test::kClipsLd,
                             app.world().CreateWith<test_support::RoutineRunner>("fetch"),
                             std::make_shared<DownloadStatus>()));
  ASSERT_TRUE(app.world().LoadScene("InteractiveEpisode02MainMenu"));
  ASSERT_TRUE(engine::InputScript::LoadFile(
      (ep02_test::kSourceRoot / "demo_content/scene_scripts/episode02_opening.jsonl").string()));
  ASSERT_TRUE(Run([] { return !engine::InputScript::isPlaying(); }, 6000));
  const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  ASSERT_EQ(records.size(), 4u) << Problems(log);
  EXPECT_EQ(records[2].SceneId, "Episode02Scene03");
  EXPECT_EQ(records[3].SceneId, "Episode02Scene04");
  EXPECT_FALSE(records[3].Skipped);
  EXPECT_FALSE(Host()->content()) << "back on the host's menu";
  EXPECT_EQ(log.Count(engine::LogType::Error), 0) << Problems(log);
}

}  // namespace
