// Episode 2's boards scene: each board snaps onto its own outline only within 75 (the depth
// it gains when grabbed counted), a miss glides it back and plays the "no" clip, grabs before
// the boards wake are misses, and the three in place end the scene with its clips in order.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_script.h"
#include "engine/platform/paths.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/files.h"
#include "engine/time/time.h"
#include "episodes/episode02/ep02_scene04_manager.h"
#include "tests/episodes/episode02_fixture.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace {

using engine::InputScript;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

const char* const kBoards[] = {"01_tavola_verde", "02_tavola_viola", "03_tavola_gialla"};
const char* const kOutlines[] = {"04_tratt_verde", "05_tratt_viola", "06_tratt_giallo"};

class BoardsSceneTest : public ep02_test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(ep02_test::WriteClips(engine::Paths::PersistentDataPath(), {"sc_04", "common"}));
  }
  void Open() {
    scene = Place("InteractiveEpisode02Package", "Ep02_Scene04");
    ASSERT_NE(scene, nullptr);
    manager = scene->GetComponent<Ep02_Scene04_Manager>();
    machine = SceneObject::Find("Intro")->GetComponent<VideoClipStateMachine>();
  }
  std::string State() const {
    return machine->currentState() ? machine->currentState()->Name() : "";
  }
  bool RunUntil(const std::function<bool()>& condition, int frames) {
    return world->RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::microseconds(300));
          return condition();
        },
        frames);
  }
  // Grabs the board at its centre and lets go where its centre lies (x, y) from its outline.
  void DropAt(int board, Vector2 offset) {
    Vector3 from = SceneObject::Find(kBoards[board])->transform().position();
    Vector3 to = SceneObject::Find(kOutlines[board])->transform().position();
    InputScript::Drag(Screen(from.x, from.y), Screen(to.x + offset.x, to.y + offset.y), 10);
    world->Step(14);
  }
  // Every clip state entered from now on, in order.
  void Record() {
    if (!State().empty() && (states.empty() || states.back() != State())) states.push_back(State());
  }

  SceneObject* scene = nullptr;
  Ep02_Scene04_Manager* manager = nullptr;
  VideoClipStateMachine* machine = nullptr;
  std::vector<std::string> states;
};

TEST_F(BoardsSceneTest, EachBoardSnapsWithinSeventyFiveOfItsOutlineDepthCounted) {
  // A grabbed board lies 1 nearer than its outline, so the flat offset that makes 75 in
  // three dimensions is sqrt(75^2 - 1).
  const float edge = std::sqrt(75.0f * 75.0f - 1.0f);
  struct Row {
    float flat;
    bool snaps;
  } rows[] = {{edge - 0.005f, true}, {std::sqrt(75.01f * 75.01f - 1.0f) + 0.005f, false},
              {75.0f, false}, {0, true}};
  for (int board = 0; board < 3; ++board) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(kBoards[board]) + " at " + std::to_string(row.flat));
      NewWorld();
      Open();
      world->Step(3 * 60 + 5);
      SceneObject* b = SceneObject::Find(kBoards[board]);
      const Vector3 start = b->transform().position();
      DropAt(board, Vector2(row.flat, 0));
      world->Step(30);  // the glide back takes 0.3 s
      const Vector3 outline = SceneObject::Find(kOutlines[board])->transform().position();
      if (row.snaps) {
        EXPECT_NEAR(b->transform().position().x, outline.x, 0.01f);
        EXPECT_NEAR(b->transform().position().y, outline.y, 0.01f);
        EXPECT_FLOAT_EQ(b->transform().position().z, start.z - 1) << "nearer than it started";
        EXPECT_EQ(State(), "LoopGood");
        const Vector3 placed = b->transform().position();
        InputScript::Drag(Screen(placed.x, placed.y), Screen(placed.x + 200, placed.y), 10);
        world->Step(14);
        EXPECT_EQ(b->transform().position(), placed) << "locked once in place";
      } else {
        EXPECT_NEAR((b->transform().position() - start).magnitude(), 0, 0.01f)
            << "back where it lay, depth included";
        EXPECT_EQ(State(), "LoopBad");
      }
    }
  }
}

TEST_F(BoardsSceneTest, GrabsBeforeTheBoardsWakeMissAndCharacterTapsAreGoodButNotMain) {
  Open();
  world->Step(30);
  SceneObject* purple = SceneObject::Find(kBoards[1]);
  const Vector3 start = purple->transform().position();
  const int missedBefore = manager->missedTaps();
  InputScript::Drag(Screen(start.x, start.y), Screen(0, 0), 10);
  world->Step(14);
  EXPECT_GT(manager->missedTaps(), missedBefore);
  EXPECT_EQ(manager->mainTaps(), 0);
  EXPECT_EQ(purple->transform().position(), start) << "not draggable in the first 3 s";

  const int good = manager->goodTaps();
  for (Vector2 tap : {Vector2(-500, 280), Vector2(-300, 280), Vector2(-100, 280)}) {
    InputScript::Tap(Screen(tap.x, tap.y));
    world->Step(3);
  }
  EXPECT_EQ(manager->goodTaps(), good + 3);
  EXPECT_EQ(manager->mainTaps(), 0);
  EXPECT_TRUE(SceneObject::Find("PennothTap")->GetComponent<engine::AudioSource>()->isPlaying());

  world->Step(3 * 60);
  InputScript::Drag(Screen(start.x, start.y), Screen(0, 0), 10);
  world->Step(14);
  EXPECT_EQ(manager->mainTaps(), 1) << "a grab after the wake is a main gesture";
  EXPECT_EQ(manager->goodTaps(), good + 4);
}

TEST_F(BoardsSceneTest, AMissThenTheThreeInPlaceEndTheSceneWithItsClipsInOrder) {
  engine::LogCapture log;
  Open();
  ASSERT_TRUE(RunUntil([&] { Record(); return State() == "LoopWait"; }, 600));
  world->Step(60);
  // Purple 200 short: "no", then waiting again, and back where it lay.
  DropAt(1, Vector2(0, -200));
  ASSERT_TRUE(RunUntil([&] { Record(); return State() == "LoopWait"; }, 600));
  for (int board = 0; board < 3; ++board) {
    DropAt(board, Vector2(0, 0));
    if (board < 2)
      ASSERT_TRUE(RunUntil([&] { Record(); return State() == "LoopWait"; }, 600)) << board;
  }
  // The last "yes" is cut short: half a second after the third snap the happy clip plays.
  float happyAt = -1;
  ASSERT_TRUE(RunUntil(
      [&] {
        Record();
        if (happyAt < 0 && State() == "Happy") happyAt = engine::Time::time();
        return State() == "Outro";
      },
      900));
  const std::vector<std::string> expected = {"Intro",    "LoopWait", "LoopBad",  "LoopWait",
                                             "LoopGood", "LoopWait", "LoopGood", "LoopWait",
                                             "LoopGood", "Happy",    "Outro"};
  EXPECT_EQ(states, expected);
  world->Step(30);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(SceneObject::Find(kOutlines[i])) << "outlines hidden";
    EXPECT_FLOAT_EQ(SceneObject::Find(kBoards[i])->GetComponent<engine::SpriteRenderer>()->color.a,
                    0)
        << "boards faded";
  }
  // 6.5 s after the happy clip began the scene hands over, once.
  ASSERT_TRUE(RunUntil([&] { return Fakes(log) > 0; }, 8 * 60));
  EXPECT_NEAR(engine::Time::time() - happyAt, 6.5f, 0.1f);
  world->Step(60);
  EXPECT_EQ(Fakes(log), 1);
}

TEST_F(BoardsSceneTest, WithItsClipsMissingOrBrokenTheBoardsStillEndTheScene) {
  for (bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "broken clips" : "no clips");
    NewWorld();
    if (broken) {
      const std::string bundles = engine::Paths::PersistentDataPath() + "/Bundles/" +
                                  ep02_test::kClipsLd;
      ASSERT_TRUE(ep02_test::WriteClips(engine::Paths::PersistentDataPath(), {"sc_04", "common"}));
      for (const char* folder : {"/sc_04", "/common"})
        for (const auto& entry : std::filesystem::directory_iterator(bundles + folder))
          ASSERT_TRUE(engine::Files::WriteText(entry.path().string(), "not a video"));
    }
    engine::LogCapture log;
    Open();
    world->Step(3 * 60 + 30);  // the boards wake after 3 s whatever the intro clip does
    for (int board = 0; board < 3; ++board) DropAt(board, Vector2(0, 0));
    // The players report from their decoding threads: wait for them by the clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((log.Count(engine::LogType::Error) == 0 || Fakes(log) == 0) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      world->Step();
    }
    EXPECT_EQ(Fakes(log), 1) << "the scene hands over";
    EXPECT_GT(log.Count(engine::LogType::Error), 0) << "the clips are reported";
  }
}

TEST_F(BoardsSceneTest, TheSceneIsScoredByTheSelectedAge) {
  Open();
  world->Step();
  const ChildPerformanceSettings& s = manager->performanceSettings();
  EXPECT_FALSE(s.SkipCollection);
  EXPECT_EQ(manager->GetSceneId(), "Episode02Scene04");
  ep02_test::ExpectAgeTable(s, {{-1, 0, 1, 8, 35}, {2, 2, 3, 20, 70}, {3, 0, 1, 8, 35}, {5, 0, 1, 8, 35}});
}

}  // namespace
