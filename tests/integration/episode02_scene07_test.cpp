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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_script.h"
#include "engine/render/gl_device.h"
#include "engine/render/screenshot_writer.h"
#include "engine/runtime/engine.h"
#include "engine/time/time.h"
#include "frame/profiles/profile_manager.h"
#include "tests/integration/episode02_host.h"

namespace {

// Reaches the host's protected scene loading.
struct HostAccess : InteractiveEpisode02Manager {
  static constexpr auto load = &HostAccess::LoadScene;
};

class Episode02Scene07Test : public ep02_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(ep02_test::Serve(served, {"InteractiveEpisode02Package", ep02_test::kClipsLd},
                                 {"sc_00", "sc_07", "common"}));
    Serving();
  }
  void TearDown() override {
    if (screenshots) screenshots->Finish();
    if (hook) app.world().engine().RemovePhaseHook(*hook);
    HostTest::TearDown();
  }
  // Each clip state of the scene's video object, in the order they are entered.
  void OnFrame() override { ep02_test::RecordClipState("MovieRenderer", states); }
  // The host menu with an episode that ends on this scene, the host started on it.
  void OpenScene() {
    std::vector<std::string> names;
    for (int i = 1; i <= 7; ++i) names.push_back("Ep02_Scene0" + std::to_string(i));
    OpenHostWith(names);
    // Play starts the host's scene loading on the first scene; this starts it on the seventh.
    InteractiveEpisode02Manager* host = Host();
    host->StartRoutine((host->*HostAccess::load)(6, false));
    ASSERT_TRUE(WaitForScene(6));
  }
  // Plays the scene's replay fragment to its end, then waits for the hand-over.
  void PlayFragment() {
    ASSERT_TRUE(engine::InputScript::LoadFile(
        (ep02_test::kSourceRoot / "demo_content/scene_scripts/episode02_scene07.jsonl").string()));
    ASSERT_TRUE(RunLong([] { return !engine::InputScript::isPlaying(); }, 100));
    ASSERT_TRUE(WaitForMenu(20));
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
