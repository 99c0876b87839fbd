// Episode 2's feeding scene: every decoy dropped anywhere glides back under the red light,
// the food succeeds within 100 of Pennoth (depth counted) and snaps only within 60, and the
// success ends the scene 3 s later with the outro clip.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cmath>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_script.h"
#include "engine/platform/paths.h"
#include "engine/storage/files.h"
#include "engine/time/time.h"
#include "episodes/episode02/ep02_scene05_manager.h"
#include "tests/episodes/episode02_fixture.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace {

using engine::InputScript;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// The names are used twice: to find the objects, and with "DragStart" added to find their actions
// in the hint test.
const char* const kDecoys[] = {"03_corda", "05_forbici", "06_acqua", "07_fagotto", "08_muschio"};
const char* const kFood = "04_cibo_pennoth";

// Makes the manager's GetActionByName reachable from the test. The using declaration leaves it a
// member of the manager, so a pointer taken through Access can be called on a plain manager, and
// no Access object is ever made.
struct Access : Ep02_Scene05_Manager {
  using Ep02_Scene05_Manager::GetActionByName;
};

// Time is counted in frames here, 60 to the second, so Step(25) is about 0.42 s. Open must run
// again after NewWorld to refill the pointers below.
class FeedingSceneTest : public ep02_test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(ep02_test::WriteClips(engine::Paths::PersistentDataPath(), {"sc_05"}));
  }
  void Open() {
    scene = Place("InteractiveEpisode02Package", "Ep02_Scene05");
    ASSERT_NE(scene, nullptr);
    manager = scene->GetComponent<Ep02_Scene05_Manager>();
    // "Intro" is both the object that carries the clip machine and the name of its first state;
    // the tests use it in both senses.
    machine = SceneObject::Find("Intro")->GetComponent<VideoClipStateMachine>();
    pennoth = SceneObject::Find("09_pennoth");
  }
  // Past the intro: the things are shown.
  void OpenPuzzle() {
    Open();
    // Three seconds for the intro and five frames to spare. Find gives null for a hidden object,
    // so finding the food proves that the puzzle is shown.
    world->Step(3 * 60 + 5);
    ASSERT_NE(SceneObject::Find(kFood), nullptr);
  }
  std::string State() const {
    return machine->currentState() ? machine->currentState()->Name() : "";
  }
  // Grabs the thing at its centre and lets go with its centre at the world point (x, y).
  void DropAt(const char* thing, Vector2 at) {
    // Pressing at the centre leaves no offset between finger and thing, so the point of release is
    // also where the centre ends up.
    Vector3 from = SceneObject::Find(thing)->transform().position();
    InputScript::Drag(Screen(from.x, from.y), Screen(at.x, at.y), 10);
    // Four frames more than the drag's ten, so that the release has been handled when the caller
    // looks.
    world->Step(14);
  }
  // The light counts as on while its object is active, as Find skips hidden ones.
  bool LightOn() const { return SceneObject::Find("10_luce_rossa") != nullptr; }
  // The buzzer sits on the light itself, so this is false whenever the light is off, even if the
  // sound was playing before.
  bool Buzzing() const {
    SceneObject* light = SceneObject::Find("10_luce_rossa");
    return light && light->GetComponent<engine::AudioSource>()->isPlaying();
  }

  SceneObject* scene = nullptr;
  SceneObject* pennoth = nullptr;
  Ep02_Scene05_Manager* manager = nullptr;
  VideoClipStateMachine* machine = nullptr;
};

TEST_F(FeedingSceneTest, EveryDecoyGoesBackUnderTheRedLightEvenFromPennoth) {
  engine::LogCapture log;
  OpenPuzzle();
  const Vector3 onPennoth = pennoth->transform().position();
  for (const char* decoy : kDecoys) {
    SCOPED_TRACE(decoy);
    SceneObject* d = SceneObject::Find(decoy);
    // Kept with its depth: a grab brings the thing 1 nearer, and a return that forgot this would
    // be off by 1 against a tolerance of 0.01.
    const Vector3 start = d->transform().position();
    const auto rotation = d->transform().rotation();
    // Pennoth's centre is where the food would snap, so this is the hardest place for a decoy to
    // be refused.
    DropAt(decoy, Vector2(onPennoth.x, onPennoth.y));
    EXPECT_TRUE(LightOn());
    EXPECT_TRUE(Buzzing());
    world->Step(25);  // the glide back takes 0.3 s
    EXPECT_NEAR((d->transform().position() - start).magnitude(), 0, 0.01f)
        << "back where it lay, depth included";
    EXPECT_NEAR(d->transform().rotation().z, rotation.z, 1e-4f);
    // Waiting until it is dark again matters for the next decoy, whose LightOn check would
    // otherwise pass on the old light.
    world->Step(2 * 60);  // the light goes off 1.5 s after the return
    EXPECT_FALSE(LightOn());
  }
  EXPECT_EQ(State(), "Intro") << "no decoy ends the scene";
  // Longer than the 3 s a success takes to end the scene, so a hidden success would show up here.
  world->Step(4 * 60);
  EXPECT_EQ(Fakes(log), 0);
}

TEST_F(FeedingSceneTest, ASecondDecoyWhileTheLightIsOnBuzzesAgainButDoesNotProlongIt) {
  OpenPuzzle();
  const Vector3 from = SceneObject::Find("05_forbici")->transform().position();
  // Dragged without DropAt, which would step past the moment the light comes on; the loop below
  // stops on that very frame and the time is taken from it.
  InputScript::Drag(Screen(from.x, from.y), Screen(0, 0), 10);
  for (int i = 0; i < 60 && !LightOn(); ++i) world->Step();
  ASSERT_TRUE(LightOn());
  const float firstReturn = engine::Time::time();
  world->Step(60);
  ASSERT_TRUE(LightOn());
  // Silenced by hand, so a sound heard after the next drop can come only from the second return.
  SceneObject::Find("10_luce_rossa")->GetComponent<engine::AudioSource>()->Stop();
  DropAt("06_acqua", Vector2(0, 0));
  EXPECT_TRUE(Buzzing()) << "the second return sounds again";
  while (LightOn() && engine::Time::time() - firstReturn < 4) world->Step();
  // A light started anew by the second decoy would go off about 2.7 s after the first return, well
  // outside the tolerance.
  EXPECT_NEAR(engine::Time::time() - firstReturn, 1.5f, 0.1f)
      << "off 1.5 s after the first decoy went back";
}

TEST_F(FeedingSceneTest, TheFoodSucceedsWithinAHundredOfPennothAndSnapsOnlyWithinSixty) {
  // A grabbed thing lies 1 nearer the viewer; the food then lies 3 in front of Pennoth, so
  // the flat offsets that make 100 in three dimensions are a little short of it. Drops lie
  // on the side of the food's start: a glide back from beyond Pennoth would pass within
  // 100 of it, and the success check stays armed while the food glides.
  const float edge = std::sqrt(100.0f * 100.0f - 9.0f);
  struct Row {
    // Distance from Pennoth in x and y alone; the depth of 3 is added by the scene. For example 80
    // gives about 80.06, a success without a snap, edge - 0.01 gives about 99.99 and still
    // succeeds, and 100 gives about 100.04 and fails.
    float flat;
    bool snaps, succeeds;
  } rows[] = {{0, true, true},           {50, true, true},  {80, false, true},
              {edge - 0.01f, false, true}, {100, false, false}, {250, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flat);
    // A success ends the scene, so each row starts from a new one.
    NewWorld();
    engine::LogCapture log;
    OpenPuzzle();
    // The pointer is kept because a success hides the puzzle after 0.3 s, when Find would no
    // longer return the food for the position checks.
    SceneObject* food = SceneObject::Find(kFood);
    const Vector3 start = food->transform().position();
    const Vector3 p = pennoth->transform().position();
    // Depth is set to 0 before normalizing, so multiplying by the row's distance gives exactly
    // that distance in the plane.
    const Vector3 toStart = Vector3(start.x - p.x, start.y - p.y, 0).normalized();
    const Vector3 dropAt = p + toStart * row.flat;
    DropAt(kFood, Vector2(dropAt.x, dropAt.y));
    EXPECT_FALSE(LightOn()) << "the food never lights the red light";
    // Long enough for the 0.3 s glide, so a refused food is back at its start when it is measured.
    world->Step(25);
    if (row.succeeds) {
      const Vector3 at = food->transform().position();
      EXPECT_NEAR(at.x, row.snaps ? p.x : dropAt.x, 0.05f);
      EXPECT_NEAR(at.y, row.snaps ? p.y : dropAt.y, 0.05f);
      EXPECT_FLOAT_EQ(at.z, start.z - 1) << "nearer than it started";
      EXPECT_EQ(State(), "Outro");
    } else {
      EXPECT_NEAR((food->transform().position() - start).magnitude(), 0, 0.01f);
      EXPECT_EQ(State(), "Intro");
      world->Step(4 * 60);
      EXPECT_EQ(Fakes(log), 0);
    }
  }
}

TEST_F(FeedingSceneTest, TheFoodOnPennothEndsTheSceneThreeSecondsLater) {
  engine::LogCapture log;
  Open();
  world->Step();
  ASSERT_EQ(SceneObject::Find(kFood), nullptr) << "the puzzle waits for the intro";
  EXPECT_FALSE(LightOn());
  world->Step(3 * 60 + 5);
  const Vector3 p = pennoth->transform().position();
  InputScript::Tap(Screen(p.x, p.y));
  world->Step(3);
  EXPECT_TRUE(pennoth->GetComponent<engine::AudioSource>()->isPlaying());
  // Stopped so that the silence checked after the success can't be confused with the end of this
  // first sound.
  pennoth->GetComponent<engine::AudioSource>()->Stop();

  DropAt(kFood, Vector2(p.x, p.y));
  // Taken a few frames after the release, which the 0.1 s tolerance below allows for.
  const float success = engine::Time::time();
  EXPECT_EQ(State(), "Outro");
  EXPECT_TRUE(SceneObject::Find("DropSuccessSound")->GetComponent<engine::AudioSource>()->isPlaying());
  world->Step(25);
  EXPECT_EQ(SceneObject::Find(kFood), nullptr) << "the puzzle hidden 0.3 s after the success";
  InputScript::Tap(Screen(p.x, p.y));
  world->Step(3);
  EXPECT_FALSE(pennoth->GetComponent<engine::AudioSource>()->isPlaying())
      << "face taps are off after the success";
  // The red light, the fade target, has no renderer that fades: the end comes at once.
  while (Fakes(log) == 0 && engine::Time::time() - success < 5) world->Step();
  EXPECT_NEAR(engine::Time::time() - success, 3.0f, 0.1f);
  // A further second shows that the scene hands over once and not again.
  world->Step(60);
  EXPECT_EQ(Fakes(log), 1);
}

TEST_F(FeedingSceneTest, GrabsAreGoodOnlyFoodGrabsAreMainAndTouchesOnNothingMiss) {
  Open();
  world->Step(30);
  const int missesBefore = manager->missedTaps();
  // The same spot would grab the food once the puzzle is shown; while it is hidden the touch
  // counts as a miss.
  InputScript::Drag(Screen(450, -235), Screen(0, 0), 10);  // where the food lies, not shown yet
  world->Step(14);
  EXPECT_GT(manager->missedTaps(), missesBefore);

  world->Step(3 * 60);
  const int good = manager->goodTaps();
  DropAt("07_fagotto", Vector2(0, 0));
  // Lets the decoy glide home before the food is grabbed.
  world->Step(25);
  DropAt(kFood, Vector2(0, 0));
  world->Step(25);
  EXPECT_EQ(manager->goodTaps(), good + 2);
  // The food is dropped far from Pennoth, so it is the grab that counts as main, whether or not it
  // leads to a success.
  EXPECT_EQ(manager->mainTaps(), 1) << "only the food's grab is main";
  InputScript::Tap(Screen(-350, 150));  // Zibbo's face
  world->Step(3);
  EXPECT_EQ(manager->goodTaps(), good + 3);
  EXPECT_EQ(manager->mainTaps(), 1);
  const int misses = manager->missedTaps();
  InputScript::Tap(Screen(0, 100));  // nothing there
  world->Step(3);
  EXPECT_GT(manager->missedTaps(), misses);
}

TEST_F(FeedingSceneTest, OnlyTheFoodIsHintedFifteenSecondsInAndAgainAfterAMiss) {
  Open();
  auto hinting = [&](const char* thing) {
    // For the food this looks up "04_cibo_pennothDragStart". An action that isn't found reads as
    // not hinting.
    auto start = (manager->*&Access::GetActionByName)(std::string(thing) + "DragStart");
    return start && start->isAidingNow();
  };
  // 890 frames are about 14.8 s and the next 20 make about 15.2 s, so the two checks enclose the
  // 15 s delay.
  world->Step(14 * 60 + 50);
  EXPECT_FALSE(hinting(kFood));
  world->Step(20);
  EXPECT_TRUE(hinting(kFood));
  for (const char* decoy : kDecoys) EXPECT_FALSE(hinting(decoy)) << decoy;
  world->Step(6 * 60);
  DropAt(kFood, Vector2(0, 0));  // far from Pennoth: it goes back
  // With the frames at the end of DropAt this is about 14.6 s after the release; 40 frames more
  // make about 15.2 s, so the wait starts afresh with the failed drop.
  world->Step(14 * 60 + 30);
  EXPECT_FALSE(hinting(kFood));
  world->Step(40);
  EXPECT_TRUE(hinting(kFood)) << "the hint is not switched off by the first grab";
}

TEST_F(FeedingSceneTest, WithItsClipsMissingOrBrokenTheSceneReportsThemAndStillEnds) {
  for (bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "broken clips" : "no clips");
    NewWorld();
    const std::string clips = engine::Paths::PersistentDataPath() +
                              "/Bundles/InteractiveEpisode02LdPackage/sc_05";
    if (broken) {
      ASSERT_TRUE(ep02_test::WriteClips(engine::Paths::PersistentDataPath(), {"sc_05"}));
      // Overwriting keeps the file names, so the players find the clips but can't decode them.
      // Without this branch the new world simply has none.
      for (const auto& entry : std::filesystem::directory_iterator(clips))
        ASSERT_TRUE(engine::Files::WriteText(entry.path().string(), "not a video"));
    }
    engine::LogCapture log;
    // Its check that the food is shown also proves that the puzzle opens without a playable intro.
    OpenPuzzle();
    const Vector3 p = pennoth->transform().position();
    DropAt(kFood, Vector2(p.x, p.y));
    world->Step(4 * 60);
    // The players report from their decoding threads: wait for them by the clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Ends at the first error; the 20 s limit turns a missing report into a failed check instead
    // of an endless loop. Stepping goes on meanwhile, so the world keeps running while the threads
    // report.
    while (log.Count(engine::LogType::Error) == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      world->Step();
    }
    EXPECT_EQ(Fakes(log), 1) << "the scene hands over";
    EXPECT_GT(log.Count(engine::LogType::Error), 0) << "the clips are reported";
  }
}

TEST_F(FeedingSceneTest, TheSceneIsScoredByTheSelectedAge) {
  Open();
  world->Step();
  const ChildPerformanceSettings& s = manager->performanceSettings();
  EXPECT_FALSE(s.SkipCollection);
  EXPECT_EQ(manager->GetSceneId(), "Episode02Scene05");
  // The rows starting with -1, 3 and 5 are equal; the one starting with 2 has its own, higher
  // numbers.
  ep02_test::ExpectAgeTable(s, {{-1, 0, 1, 12, 39}, {2, 2, 3, 24, 74}, {3, 0, 1, 12, 39}, {5, 0, 1, 12, 39}});
}

}  // namespace
