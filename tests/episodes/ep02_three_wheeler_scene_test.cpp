// Episode 2's last scene: Zibbo's tap, then the miner's, lead into the drag stage; the three
// pieces of the three-wheeler go onto their marks in any order (a miss goes back and its hint
// comes back), and 8 s after the last one the scene ends at once, its clips chained to the
// final exit. Missing or broken clips do not hold it up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/input/input_script.h"
#include "engine/platform/paths.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/files.h"
#include "engine/time/time.h"
#include "episodes/episode02/ep02_scene09_manager.h"
#include "scene_engine/behaviours/indicator_script.h"
#include "tests/episodes/episode02_fixture.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace {

using engine::InputScript;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

const char* const kPieces[] = {"01_parafango", "02_ruota_dx", "03_ruota_sx"};

class ThreeWheelerSceneTest : public ep02_test::ClipSceneTest {
 protected:
  void SetUp() override {
    ClipSceneTest::SetUp();
    ASSERT_TRUE(ep02_test::WriteClips(engine::Paths::PersistentDataPath(), {"sc_09"}));
  }
  void Open() {
    scene = Place("InteractiveEpisode02Package", "Ep02_Scene09");
    ASSERT_NE(scene, nullptr);
    manager = scene->GetComponent<Ep02_Scene09_Manager>();
    machine = SceneObject::Find("MovieRenderer")->GetComponent<VideoClipStateMachine>();
    // Looked up while they are shown: the scene hides them at its start.
    for (int i = 0; i < 3; ++i) {
      pieces[i] = SceneObject::Find(kPieces[i]);
      marks[i] = SceneObject::Find(std::string(kPieces[i]) + "_target");
    }
  }
  void TapOn(const char* name) {
    Vector3 p = SceneObject::Find(name)->transform().position();
    InputScript::Tap(Screen(p.x, p.y));
    Seconds(0.1f);
  }
  bool TapSounds(const char* name) {
    auto* source = SceneObject::Find(name)->GetComponent<engine::AudioSource>();
    source->Stop();
    TapOn(name);
    return source->isPlaying();
  }
  void DropAt(int i, Vector2 offset) {
    Vector3 from = pieces[i]->transform().position();
    Vector3 to = marks[i]->transform().position();
    InputScript::Drag(Screen(from.x, from.y), Screen(to.x + offset.x, to.y + offset.y), 10);
    Seconds(0.25f);
  }
  // Zibbo, then 7 s later the miner, then 5 s for the pieces.
  void ToTheDragStage() {
    Seconds(0.6f);
    TapOn("ZibboTapCollider");
    Seconds(7.1f);
    TapOn("BrannockTapCollider");
    Seconds(5.1f);
  }
  static size_t Hints() { return engine::FindObjectsOfType<IndicatorScript>().size(); }

  SceneObject* scene = nullptr;
  Ep02_Scene09_Manager* manager = nullptr;
  SceneObject* pieces[3] = {};
  SceneObject* marks[3] = {};
};

TEST_F(ThreeWheelerSceneTest, TheTapsLeadToTheDragsAndTheEndComesEightSecondsAfterTheLastPiece) {
  engine::LogCapture log;
  Open();
  world->Step();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(pieces[i]->activeSelf() || marks[i]->activeSelf());
  EXPECT_TRUE(TapSounds("PennothTap")) << "live from the start";
  EXPECT_FALSE(TapSounds("SivettaTapCollider"));
  Seconds(0.5f);
  TapOn("ZibboTapCollider");
  const float zibboAt = engine::Time::time();
  Seconds(0.1f);
  EXPECT_EQ(State(), "ZibboBalloon");
  Seconds(3);
  TapOn("BrannockTapCollider");
  EXPECT_NE(State(), "BrannockIdea") << "the miner waits 7 s after Zibbo";
  // The clips decode beside the frames: the balloon's end may come late.
  ASSERT_TRUE(RunUntil([&] { return State() == "BrannockTapLoop"; }, 30));
  Seconds(std::max(0.0f, 7.2f - (engine::Time::time() - zibboAt)));
  const float minerAt = engine::Time::time();
  TapOn("BrannockTapCollider");
  EXPECT_EQ(State(), "BrannockIdea");
  EXPECT_FALSE(TapSounds("PennothTap")) << "silenced by the miner";
  EXPECT_FALSE(pieces[0]->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return pieces[0]->activeSelf(); }, 6));
  EXPECT_NEAR(engine::Time::time() - minerAt, 5, 0.1f) << "the pieces come 5 s after the miner";
  ASSERT_TRUE(RunUntil([&] { return State() == "LoopDragTrundo"; }, 30));
  Seconds(0.3f);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(pieces[i]->activeSelf() && marks[i]->activeSelf());
  for (const char* tap : {"SivettaTapCollider", "KeloTapCollider", "MotorettaTapCollider"})
    EXPECT_TRUE(TapSounds(tap)) << tap;

  // Any order; a miss goes back and may be tried again.
  const Vector3 start = pieces[1]->transform().position();
  DropAt(1, Vector2(0, 150));
  Seconds(0.4f);
  EXPECT_NEAR((pieces[1]->transform().position() - start).magnitude(), 0, 0.01f);
  DropAt(2, Vector2(0, 0));
  DropAt(0, Vector2(30, -30));
  const Vector3 placed = pieces[0]->transform().position();
  EXPECT_NEAR(placed.x, marks[0]->transform().position().x, 0.01f) << "snapped";
  InputScript::Drag(Screen(placed.x, placed.y), Screen(placed.x - 300, placed.y), 10);
  Seconds(0.5f);
  EXPECT_EQ(pieces[0]->transform().position(), placed) << "a placed piece stays placed";
  EXPECT_EQ(State(), "LoopDragTrundo");
  DropAt(1, Vector2(0, 0));
  ASSERT_TRUE(RunUntil([&] { return State() == "TrundoCompleta"; }, 1));
  const float completedAt = engine::Time::time();
  EXPECT_TRUE(SceneObject::Find("MovieRenderer")->GetComponent<engine::AudioSource>()->isPlaying());
  for (const char* tap : {"SivettaTapCollider", "KeloTapCollider", "MotorettaTapCollider"})
    EXPECT_FALSE(TapSounds(tap)) << tap << " silent after the completion";
  Seconds(0.5f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(marks[i]->activeSelf());
    EXPECT_FLOAT_EQ(pieces[i]->GetComponent<engine::SpriteRenderer>()->color.a, 0);
  }
  // The end's fade target carries no clip or strip: the scene ends when the 8 s are over,
  // while the final exit may still play.
  ASSERT_TRUE(RunUntil([&] { return Fakes(log) > 0; }, 10));
  EXPECT_NEAR(engine::Time::time() - completedAt, 8, 0.1f);
  // Without a host nothing goes: the clips chain on to the final exit.
  ASSERT_TRUE(RunUntil([&] { return State() == "OutroSc10"; }, 30));
  EXPECT_EQ(Fakes(log), 1);
  const std::vector<std::string> expected = {"IntroLoop",      "ZibboBalloon", "BrannockTapLoop",
                                             "BrannockIdea",   "LoopDragTrundo",
                                             "TrundoCompleta", "Outro",        "OutroSc10"};
  EXPECT_EQ(states, expected);
  EXPECT_EQ(manager->mainTaps(), 2 + 4) << "two character taps and four grabs (not the locked one)";
}

TEST_F(ThreeWheelerSceneTest, AMissedPieceShowsItsHintAgainTenSecondsAfterItsDrop) {
  Open();
  ToTheDragStage();
  DropAt(0, Vector2(0, 200));
  const float droppedAt = engine::Time::time();
  DropAt(1, Vector2(0, 0));
  DropAt(2, Vector2(0, 0));
  Seconds(8.5f);
  EXPECT_EQ(Hints(), 0u);
  ASSERT_TRUE(RunUntil([] { return Hints() > 0; }, 3));
  EXPECT_NEAR(engine::Time::time() - droppedAt, 10, 0.5f);
  auto hints = engine::FindObjectsOfType<IndicatorScript>();
  ASSERT_EQ(hints.size(), 1u) << "only the piece not yet placed";
  EXPECT_NEAR(hints[0]->transform().position().x, pieces[0]->transform().position().x, 1);
}

TEST_F(ThreeWheelerSceneTest, TheSceneIsScoredByTheSelectedAge) {
  Open();
  world->Step();
  const ChildPerformanceSettings& s = manager->performanceSettings();
  EXPECT_FALSE(s.SkipCollection);
  EXPECT_EQ(manager->GetSceneId(), "Episode02Scene09");
  ep02_test::ExpectAgeTable(s, {{-1, 0, 0, 20, 40}, {2, 3, 1, 35, 55}, {3, 0, 0, 20, 40}, {5, 0, 0, 20, 40}});
}

// Without its clips, or with clips that do not decode, the scene still plays to its end.
TEST_F(ThreeWheelerSceneTest, MissingOrBrokenClipsDoNotHoldTheSceneUp) {
  const std::string folder =
      engine::Paths::PersistentDataPath() + "/Bundles/" + ep02_test::kClipsLd + "/sc_09";
  for (bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "broken clips" : "no clips");
    NewWorld();
    std::filesystem::remove_all(folder);
    if (broken) {
      std::filesystem::create_directories(folder);
      for (const char* clip : {"ld_sc_09_01_introloop.mp4", "ld_sc_09_02_nuvolazibbo.mp4"})
        ASSERT_TRUE(engine::Files::WriteText(folder + "/" + clip, "not a clip"));
    }
    engine::LogCapture log;
    Open();
    ToTheDragStage();
    for (int i = 0; i < 3; ++i) DropAt(i, Vector2(0, 0));
    ASSERT_TRUE(RunUntil([&] { return Fakes(log) > 0; }, 10));
    EXPECT_GT(log.Count(engine::LogType::Error), 0) << "the clip's failure is reported";
  }
}

}  // namespace
