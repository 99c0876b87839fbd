// Episode 2's mushroom scene: three stages of mushrooms dragged onto their marks (one, one,
// then two), each drop judged once within 80 (depth counted), a light overlay that follows
// the stage's mushrooms, taps live only in their stages, marks that glow as a mushroom passes
// over them, and the hand-over 4 s after the outro begins. Without its clips it still ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/input/input_script.h"
#include "engine/platform/paths.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/files.h"
#include "engine/time/time.h"
#include "episodes/episode02/ep02_scene08_manager.h"
#include "scene_engine/behaviours/indicator_script.h"
#include "tests/episodes/episode02_fixture.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace {

using engine::InputScript;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

const char* const kMushrooms[] = {"01_fungo_verde", "02_fungo_blu", "03_fungo_verde",
                                  "03_fungo_blu"};

class MushroomsSceneTest : public ep02_test::ClipSceneTest {
 protected:
  void SetUp() override {
    ClipSceneTest::SetUp();
    ASSERT_TRUE(ep02_test::WriteClips(engine::Paths::PersistentDataPath(), {"sc_08"}));
  }
  void Open() {
    scene = Place("InteractiveEpisode02Package", "Ep02_Scene08");
    ASSERT_NE(scene, nullptr);
    manager = scene->GetComponent<Ep02_Scene08_Manager>();
    machine = SceneObject::Find("MovieRenderer")->GetComponent<VideoClipStateMachine>();
    overlay = SceneObject::Find("LightOverlay")->GetComponent<engine::SpriteRenderer>();
  }
  SceneObject* Mushroom(int i) { return manager->mushrooms[i].get(); }
  SceneObject* Mark(int i) { return manager->mushroomTargets[i].get(); }
  // Grabs the mushroom at its centre and lets go where its centre lies `offset` from its mark.
  void DropAt(int i, Vector2 offset) {
    Vector3 from = Mushroom(i)->transform().position();
    Vector3 to = Mark(i)->transform().position();
    InputScript::Drag(Screen(from.x, from.y), Screen(to.x + offset.x, to.y + offset.y), 10);
    Seconds(0.25f);
  }
  // Taps the object and tells whether its sound started.
  bool TapSounds(const char* name) {
    SceneObject* o = SceneObject::Find(name);
    auto* source = o->GetComponent<engine::AudioSource>();
    source->Stop();
    Vector3 p = o->transform().position();
    InputScript::Tap(Screen(p.x, p.y));
    Seconds(0.1f);
    return source->isPlaying();
  }

  SceneObject* scene = nullptr;
  Ep02_Scene08_Manager* manager = nullptr;
  engine::SpriteRenderer* overlay = nullptr;
};

TEST(MushroomsOverlay, IsThreeTenthsOfTheMeanDistanceBeyondFiftyUpToFiveHundred) {
  struct Row {
    std::vector<float> distances;
    float alpha;
  } rows[] = {{{}, 0},           {{0}, 0},           {{50}, 0},         {{30, 50}, 0},
              {{500}, 0.3f},     {{900, 2000}, 0.3f}, {{275}, 0.15f},   {{50, 500}, 0.15f},
              {{0, 10000}, 0.15f}, {{140}, 0.06f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(r.distances));
    EXPECT_NEAR(Ep02_Scene08_Manager::OverlayAlpha(r.distances), r.alpha, 1e-5f);
  }
}

TEST_F(MushroomsSceneTest, ADropIsPlacedWithinEightyOfItsMarkDepthCountedAndElseGoesBack) {
  // A grabbed mushroom lies 1 nearer than its mark, so the flat offset that makes 80 in
  // three dimensions is sqrt(80^2 - 1).
  struct Row {
    float flat;
    bool placed;
  } rows[] = {{std::sqrt(80.0f * 80.0f - 1.0f) - 0.005f, true},
              {std::sqrt(80.01f * 80.01f - 1.0f) + 0.005f, false},
              {0, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flat);
    NewWorld();
    states.clear();
    Open();
    Seconds(9.5f);
    SceneObject* m = Mushroom(0);
    const Vector3 start = m->transform().position();
    EXPECT_NEAR(overlay->color.a, 0.3f, 1e-4f) << "the mushroom starts 500 or more away";
    DropAt(0, Vector2(row.flat, 0));
    Seconds(0.4f);  // the glide back takes 0.3 s
    if (row.placed) {
      const Vector3 mark = Mark(0)->transform().position();
      EXPECT_NEAR(m->transform().position().x, mark.x, 0.01f);
      EXPECT_NEAR(m->transform().position().y, mark.y, 0.01f);
      EXPECT_EQ(State(), "TransToFungo2");
      EXPECT_FALSE(Mark(0)->activeSelf()) << "the mark goes with its stage";
      EXPECT_FLOAT_EQ(m->GetComponent<engine::SpriteRenderer>()->color.a, 0) << "faded out";
      EXPECT_FLOAT_EQ(overlay->color.a, 0) << "no mushroom in play between the stages";
      const Vector3 placed = m->transform().position();
      InputScript::Drag(Screen(placed.x, placed.y), Screen(placed.x + 200, placed.y), 10);
      Seconds(0.5f);
      EXPECT_EQ(m->transform().position(), placed) << "locked once placed";
    } else {
      EXPECT_NEAR((m->transform().position() - start).magnitude(), 0, 0.01f)
          << "back where it stood, depth included";
      EXPECT_NE(State(), "TransToFungo2");
      EXPECT_NEAR(overlay->color.a, 0.3f, 1e-4f);
      // A miss is no failure: the next drag onto the mark places it.
      DropAt(0, Vector2(0, 0));
      Seconds(0.1f);
      EXPECT_EQ(State(), "TransToFungo2");
    }
  }
}

TEST_F(MushroomsSceneTest, ThreeStagesPlayTheirClipsAndTapsInTurnAndHandOverOnce) {
  engine::LogCapture log;
  Open();
  Seconds(5);
  EXPECT_FLOAT_EQ(overlay->color.a, 0) << "clear before the first stage";
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Mushroom(i)->activeSelf()) << kMushrooms[i];
  EXPECT_FALSE(TapSounds("WallMush01Collider")) << "no tap live before the first stage";
  Seconds(4.5f);

  // Stage 1: the first wall mushroom's tap only.
  ASSERT_TRUE(Mushroom(0)->activeSelf());
  // The clips decode beside the frames: the intro's end may come later than the stage.
  ASSERT_TRUE(RunUntil([&] { return State() == "LoopDragFungo1"; }, 30));
  EXPECT_TRUE(Mark(0)->activeSelf());
  EXPECT_FALSE(Mushroom(1)->activeSelf());
  EXPECT_TRUE(TapSounds("WallMush01Collider"));
  EXPECT_FALSE(TapSounds("WallMush02Collider"));
  EXPECT_FALSE(TapSounds("Miner01Collider"));
  // The mark glows as the mushroom enters it.
  auto* glow = Mark(0)->GetComponent<engine::Animator>();
  EXPECT_FALSE(glow->GetCurrentAnimatorStateInfo(0).IsName("Glow"));
  const Vector3 from = Mushroom(0)->transform().position();
  const Vector3 to = Mark(0)->transform().position();
  // Held over the mark a moment before the release.
  InputScript::TouchDown(0, Screen(from.x, from.y));
  Seconds(0.15f);
  for (int k = 1; k <= 20; ++k) {
    const Vector3 p = from + (to - from) * (k / 20.0f);
    InputScript::TouchMove(0, Screen(p.x, p.y));
    world->Step();
  }
  bool glowed = false;
  RunUntil([&] { return glowed = glow->GetCurrentAnimatorStateInfo(0).IsName("Glow"); }, 0.3f);
  InputScript::TouchUp(0);
  ASSERT_TRUE(RunUntil([&] { return State() == "TransToFungo2"; }, 2));
  EXPECT_TRUE(glowed);
  EXPECT_FALSE(TapSounds("WallMush01Collider")) << "live only in its own stage";

  // Stage 2, 2.5 s later.
  Seconds(2.6f);
  ASSERT_TRUE(Mushroom(1)->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return State() == "LoopDragFungo2"; }, 30));
  EXPECT_TRUE(TapSounds("WallMush02Collider"));
  EXPECT_FALSE(TapSounds("WallMush03Collider"));
  DropAt(1, Vector2(0, 0));
  ASSERT_TRUE(RunUntil([&] { return State() == "TransToFungo3"; }, 1));
  EXPECT_FALSE(TapSounds("WallMush02Collider"));

  // Stage 3: two at once, the overlay over both.
  Seconds(2.6f);
  ASSERT_TRUE(Mushroom(2)->activeSelf() && Mushroom(3)->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return State() == "LoopDragFungo3"; }, 30));
  EXPECT_NEAR(overlay->color.a, 0.3f, 1e-4f);
  const Vector3 thirdStart = Mushroom(2)->transform().position();
  Mushroom(2)->transform().SetPosition(Mark(2)->transform().position());
  Seconds(0.05f);
  EXPECT_NEAR(overlay->color.a, 0.15f, 1e-4f) << "one on its mark, one 500 or more away";
  Mushroom(2)->transform().SetPosition(thirdStart);
  for (const char* tap : {"WallMush03Collider", "Miner01Collider", "Miner02Collider"})
    EXPECT_TRUE(TapSounds(tap)) << tap;
  DropAt(2, Vector2(0, 0));
  Seconds(0.5f);
  EXPECT_NE(State(), "Outro") << "one of two placed";
  DropAt(3, Vector2(0, 0));
  ASSERT_TRUE(RunUntil([&] { return State() == "Outro"; }, 1));
  const float outroAt = engine::Time::time();
  EXPECT_TRUE(SceneObject::Find("FinalYeahSound")->GetComponent<engine::AudioSource>()->isPlaying());
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(overlay->color.a, 0) << "both rest on their marks";
  EXPECT_FALSE(Mark(2)->activeSelf());
  EXPECT_FALSE(Mark(3)->activeSelf());
  for (const char* tap : {"WallMush03Collider", "Miner01Collider", "Miner02Collider"})
    EXPECT_TRUE(TapSounds(tap)) << tap << " answers until the end";

  // 4 s after the outro began, then the fade of the clip (about 1 s), the scene hands over.
  ASSERT_TRUE(RunUntil([&] { return Fakes(log) > 0; }, 8));
  EXPECT_NEAR(engine::Time::time() - outroAt, 5, 0.3f);
  Seconds(1);
  EXPECT_EQ(Fakes(log), 1);
  const std::vector<std::string> expected = {"Intro",         "LoopDragFungo1", "TransToFungo2",
                                             "LoopDragFungo2", "TransToFungo3", "LoopDragFungo3",
                                             "Outro"};
  EXPECT_EQ(states, expected);
  EXPECT_EQ(manager->mainTaps(), 4) << "one grab per mushroom";
}

TEST_F(MushroomsSceneTest, AHintShowsOnlyUntilTheMushroomsFirstGrab) {
  Open();
  Seconds(9 + 10.5f);
  EXPECT_FALSE(engine::FindObjectsOfType<IndicatorScript>().empty()) << "10 s untouched";
  DropAt(0, Vector2(0, -300));  // a miss: the mushroom goes back
  Seconds(12);
  EXPECT_TRUE(engine::FindObjectsOfType<IndicatorScript>().empty()) << "no hint after a grab";
}

// Without its clips, or with clips that do not decode, the stages still run to the end.
TEST_F(MushroomsSceneTest, MissingOrBrokenClipsDoNotHoldTheSceneUp) {
  const std::string folder =
      engine::Paths::PersistentDataPath() + "/Bundles/" + ep02_test::kClipsLd + "/sc_08";
  for (bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "broken clips" : "no clips");
    NewWorld();
    std::filesystem::remove_all(folder);
    if (broken) {
      std::filesystem::create_directories(folder);
      for (const char* clip : {"ld_sc_08_01_introlungo.mp4", "ld_sc_08_02_drag_fungo1.mp4"})
        ASSERT_TRUE(engine::Files::WriteText(folder + "/" + clip, "not a clip"));
    }
    engine::LogCapture log;
    Open();
    Seconds(9.5f);
    DropAt(0, Vector2(0, 0));
    Seconds(2.6f);
    DropAt(1, Vector2(0, 0));
    Seconds(2.6f);
    DropAt(2, Vector2(0, 0));
    DropAt(3, Vector2(0, 0));
    ASSERT_TRUE(RunUntil([&] { return Fakes(log) > 0; }, 8));
    EXPECT_GT(log.Count(engine::LogType::Error), 0) << "the clip's failure is reported";
  }
}

TEST_F(MushroomsSceneTest, TheSceneIsScoredByTheSelectedAge) {
  Open();
  world->Step();
  const ChildPerformanceSettings& s = manager->performanceSettings();
  EXPECT_FALSE(s.SkipCollection);
  EXPECT_EQ(manager->GetSceneId(), "Episode02Scene08");
  ep02_test::ExpectAgeTable(s, {{-1, 1, 1, 30, 65}, {2, 4, 2, 45, 85}, {3, 1, 1, 30, 65}, {5, 1, 1, 30, 65}});
}

}  // namespace
