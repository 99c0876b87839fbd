// Episode 2's host with its first six scenes, from their built packages: Play, the film
// opening, the tilt room in keyboard mode (the right arrow held), the cart run (right-arrow
// presses), the boards dragged onto their outlines, the feeding (a decoy, then the food),
// the matching key (its colour read from the scene). The first three are recorded as
// skipped, the others scored, in order; the physics scenes leave the world's gravity as
// they found it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics_2d.h"
#include "engine/time/time.h"
#include "frame/profiles/profile_manager.h"
#include "scene_engine/scene_manager_base.h"
#include "tests/integration/episode02_host.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace {

using engine::KeyCode;
using engine::Physics2D;

class Episode02OpeningTest : public ep02_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(ep02_test::Serve(served, {"InteractiveEpisode02Package", ep02_test::kClipsLd},
                                 {"sc_00", "sc_00_02_uscita", "sc_04", "sc_05", "sc_06", "common"}));
    Serving();
  }

  // The episode's first six scenes, whatever the shipped configuration lists after them.
  void OpenHostWithSixScenes() {
    OpenHostWith({"Ep02_Scene01", "Ep02_Scene02", "Ep02_Scene03", "Ep02_Scene04",
                  "Ep02_Scene05", "Ep02_Scene06"});
  }
  // Drags one object's centre onto another's.
  void DragTo(const std::string& thing, const std::string& place) {
    auto from = engine::InputScript::ScreenPointOf(thing);
    auto to = engine::InputScript::ScreenPointOf(place);
    ASSERT_TRUE(from && to) << thing;
    engine::InputScript::Drag(*from, *to, 15);
  }
  // With `recordScenes`: the clip states of every video object of each scene on the host,
  // in order, and when the boards scene started and was recorded.
  void OnFrame() override {
    if (!recordScenes) return;
    InteractiveEpisode02Manager* host = Host();
    if (!host || !host->content() || !SceneManagerBase::CurrentSceneManager()) return;
    for (VideoClipStateMachine* machine : engine::FindObjectsOfType<VideoClipStateMachine>())
      ep02_test::RecordClipState(machine, sceneClips[host->sceneIndex()][machine->sceneObject().name]);
    if (host->sceneIndex() == 3 && boardsFrom < 0) boardsFrom = engine::Time::time();
    const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
    if (records.size() == 4 && boardsTo < 0) boardsTo = engine::Time::time();
  }

  bool recordScenes = false;
  std::map<int, std::map<std::string, std::vector<std::string>>> sceneClips;
  float boardsFrom = -1, boardsTo = -1;
};

TEST_F(Episode02OpeningTest, SixScenesPlayAndAreRecordedInOrder) {
  engine::LogCapture log;
  // The tile's download fetches the clips before the host starts.
  FetchClips();

  OpenHostWithSixScenes();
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
  ASSERT_TRUE(Run([&] { return records.size() == 4; }, 20));  // recorded as it hands over
  const float boardsTook = engine::Time::time() - boardsFrom;
  ASSERT_TRUE(WaitForSceneGone());

  // The feeding: a decoy dropped on Pennoth goes back under the red light; the food on
  // Pennoth plays the outro and hands over 3 s later.
  ASSERT_TRUE(WaitForScene(4)) << Problems(log);
  std::vector<std::string> feedingStates;
  ASSERT_TRUE(Run(
      [&] {
        ep02_test::RecordClipState("Intro", feedingStates);
        return engine::SceneObject::Find("04_cibo_pennoth") != nullptr;
      },
      10));
  app.Step(30);
  engine::SceneObject* scissors = engine::SceneObject::Find("05_forbici");
  const engine::Vector3 scissorsAt = scissors->transform().position();
  DragTo("05_forbici", "09_pennoth");
  ASSERT_TRUE(Run([] { return engine::SceneObject::Find("10_luce_rossa") != nullptr; }, 2))
      << "the red light comes on";
  app.Step(30);
  EXPECT_NEAR((scissors->transform().position() - scissorsAt).magnitude(), 0, 0.01f)
      << "the decoy went back";
  DragTo("04_cibo_pennoth", "09_pennoth");
  ASSERT_TRUE(Run(
      [&] {
        ep02_test::RecordClipState("Intro", feedingStates);
        return records.size() == 5;
      },
      10));
  EXPECT_EQ(feedingStates, (std::vector<std::string>{"Intro", "Outro"}));
  ASSERT_TRUE(WaitForSceneGone());

  // The matching key: the miner, the keys, then the outline left on screen tells the key;
  // another key dropped there first goes back.
  ASSERT_TRUE(WaitForScene(5)) << Problems(log);
  std::vector<std::string> keyStates;
  auto keysLoop = [&](const char* state) {
    return Run(
        [&] {
          ep02_test::RecordClipState("MovieRenderer", keyStates);
          return !keyStates.empty() && keyStates.back() == state;
        },
        15);
  };
  ASSERT_TRUE(keysLoop("LoopTapBrannock"));
  app.Step(30);
  ASSERT_TRUE(engine::InputScript::TapAt("BrannockTapCollider"));
  ASSERT_TRUE(keysLoop("LoopTapKeys"));
  app.Step(30);
  ASSERT_TRUE(engine::InputScript::TapAt("KeysTapCollider"));
  ASSERT_TRUE(Run([] { return engine::SceneObject::Find("KeySlot") != nullptr; }, 1));
  const char* keys[] = {"04_chiave_viola", "02_chiave_gialla", "03_chiave_verde"};
  const char* outlines[] = {"05_trattini_viola", "06_trattini_giallo", "07_trattini_verde"};
  int chosen = -1;
  for (int i = 0; i < 3; ++i)
    if (std::abs(engine::SceneObject::Find(outlines[i])->transform().position().x) < 1000)
      chosen = i;
  ASSERT_GE(chosen, 0) << "one outline is on screen";
  const int other = (chosen + 1) % 3;
  engine::SceneObject* wrong = engine::SceneObject::Find(keys[other]);
  const engine::Vector3 wrongAt = wrong->transform().position();
  DragTo(keys[other], outlines[chosen]);
  app.Step(60);
  EXPECT_NEAR((wrong->transform().position() - wrongAt).magnitude(), 0, 0.01f)
      << keys[other] << " went back";
  DragTo(keys[chosen], outlines[chosen]);
  ASSERT_TRUE(Run(
      [&] {
        ep02_test::RecordClipState("MovieRenderer", keyStates);
        return records.size() == 6;
      },
      20));
  EXPECT_EQ(keyStates, (std::vector<std::string>{"Intro", "LoopTapBrannock", "KeysIntro",
                                                  "LoopTapKeys", "Happy", "Outro"}));
  ASSERT_TRUE(WaitForSceneGone());
  ASSERT_TRUE(WaitForMenu(10));

  ASSERT_EQ(records.size(), 6u);
  const char* scored[] = {"Episode02Scene04", "Episode02Scene05", "Episode02Scene06"};
  for (size_t i = 3; i < 6; ++i) {
    SCOPED_TRACE(scored[i - 3]);
    EXPECT_EQ(records[i].SceneId, scored[i - 3]);
    EXPECT_FALSE(records[i].Skipped);
    for (float score : {records[i].Interaction, records[i].Recognition, records[i].Coordination}) {
      EXPECT_TRUE(std::isfinite(score));
      EXPECT_GE(score, 0);
      EXPECT_LE(score, 1);
    }
  }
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
  FetchClips();
  OpenHostWithSixScenes();
  ASSERT_TRUE(engine::InputScript::LoadFile(
      (ep02_test::kSourceRoot / "demo_content/scene_scripts/episode02_opening.jsonl").string()));
  ASSERT_TRUE(RunLong([] { return !engine::InputScript::isPlaying(); }, 150));
  EXPECT_EQ(engine::InputScript::failedLines(), 0);
  const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  ASSERT_EQ(records.size(), 6u) << Problems(log);
  EXPECT_EQ(records[2].SceneId, "Episode02Scene03");
  const char* scored[] = {"Episode02Scene04", "Episode02Scene05", "Episode02Scene06"};
  for (size_t i = 3; i < 6; ++i) {
    EXPECT_EQ(records[i].SceneId, scored[i - 3]);
    EXPECT_FALSE(records[i].Skipped) << scored[i - 3];
  }
  EXPECT_FALSE(Host()->content()) << "back on the host's menu";
  EXPECT_EQ(log.Count(engine::LogType::Error), 0) << Problems(log);
}

// The shipped configuration from Play to the menu again with the whole episode's replay
// script: nine records in order, the first three skipped, the rest scored with finite
// scores in 0..1; the next-episode popup, and its Home button to the gallery.
TEST_F(Episode02OpeningTest, TheWholeEpisodeReplayPlaysItsNineScenes) {
  // The whole demo content: every scene's clips, and the gallery the popup's Home leads to.
  BundlesManager::Instance().SetBaseUrl("file://" + app_test::DemoContent() + "/");
  engine::LogCapture log;
  FetchClips();
  ASSERT_TRUE(app.world().LoadScene("InteractiveEpisode02MainMenu"));
  app.Step();
  ASSERT_NE(Host(), nullptr);
  ASSERT_TRUE(engine::InputScript::LoadFile(
      (ep02_test::kSourceRoot / "demo_content/scene_scripts/episode02_whole.jsonl").string()));
  bool popupShown = false;
  recordScenes = true;
  ASSERT_TRUE(RunLong(
      [&] {
        engine::SceneObject* window = engine::SceneObject::Find("NextWindow");
        popupShown = popupShown || (window && window->activeInHierarchy());
        return !engine::InputScript::isPlaying();
      },
      500));
  EXPECT_EQ(engine::InputScript::failedLines(), 0);
  const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  ASSERT_EQ(records.size(), 9u) << Problems(log);
  for (size_t i = 0; i < records.size(); ++i) {
    const std::string id = "Episode02Scene0" + std::to_string(i + 1);
    EXPECT_EQ(records[i].SceneId, id);
    EXPECT_EQ(records[i].Skipped, i < 3) << id;
    if (i < 3) continue;
    for (float score : {records[i].Interaction, records[i].Recognition, records[i].Coordination}) {
      EXPECT_TRUE(std::isfinite(score)) << id;
      EXPECT_GE(score, 0.0f) << id;
      EXPECT_LE(score, 1.0f) << id;
    }
  }
  // Each scene's clips, on each of its video objects, in the order the road plays them.
  using Clips = std::map<std::string, std::vector<std::string>>;
  const std::map<int, Clips> expected = {
      {0, {{"MovieRenderer", {"Intro", "Intro2", "Tunnel"}}}},
      {1, {{"ExitVideo", {"Outro"}}}},
      {3, {{"Intro", {"Intro", "LoopWait", "LoopBad", "LoopWait", "LoopGood", "LoopWait",
                      "LoopGood", "LoopWait", "LoopGood", "Happy", "Outro"}}}},
      {4, {{"Intro", {"Intro", "Outro"}}}},
      {5, {{"MovieRenderer",
            {"Intro", "LoopTapBrannock", "KeysIntro", "LoopTapKeys", "Happy", "Outro"}}}},
      {6, {{"MovieRenderer", {"Intro", "LoopTapBrannock", "OpenDoor", "LoopTapBattery", "Happy",
                              "ButtonActivation", "LoopTapButton", "Outro"}}}},
      {7, {{"MovieRenderer", {"Intro", "LoopDragFungo1", "TransToFungo2", "LoopDragFungo2",
                              "TransToFungo3", "LoopDragFungo3", "Outro"}}}},
      {8, {{"MovieRenderer", {"IntroLoop", "ZibboBalloon", "BrannockTapLoop", "BrannockIdea",
                              "LoopDragTrundo", "TrundoCompleta", "Outro", "OutroSc10"}}}},
  };
  for (const auto& [scene, clips] : expected) {
    SCOPED_TRACE("scene " + std::to_string(scene + 1));
    EXPECT_EQ(sceneClips[scene], clips);
  }
  // The boards: four grabs, all main and good, at age 3 (no bonuses against misses):
  // interactivity 4 / 4 = 1 and recognition min(1, (1 + 4) / 4) = 1; coordination falls
  // from 1 at 8 s to 0 at 35 s of play.
  ASSERT_GT(boardsFrom, 0);
  ASSERT_GT(boardsTo, boardsFrom);
  EXPECT_FLOAT_EQ(records[3].Interaction, 1);
  EXPECT_FLOAT_EQ(records[3].Recognition, 1);
  EXPECT_NEAR(records[3].Coordination, 1 - (boardsTo - boardsFrom - 8) / 27, 0.03f);
  EXPECT_TRUE(popupShown) << "the next-episode popup opened";
  EXPECT_EQ(app.scene(), "HomeScreen") << "its Home button leads to the gallery";
  EXPECT_EQ(log.Count(engine::LogType::Error), 0) << Problems(log);
}

}  // namespace
