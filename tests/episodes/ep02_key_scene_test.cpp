// Episode 2's matching-key scene: one outline of a colour drawn at random stays on the
// overlay, only its key can snap (within 90, depth counted) and only that key shows a hint
// that comes back after each failed drop; the miner's and the keys' taps lead there, and the
// snap ends the scene with its clips, sounds and timers in order.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_script.h"
#include "engine/math/random.h"
#include "engine/platform/paths.h"
#include "engine/storage/files.h"
#include "engine/time/time.h"
#include "episodes/episode02/ep02_scene06_manager.h"
#include "tests/episodes/episode02_fixture.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace {

using engine::InputScript;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

const char* const kKeys[] = {"04_chiave_viola", "02_chiave_gialla", "03_chiave_verde"};
const char* const kOutlines[] = {"05_trattini_viola", "06_trattini_giallo", "07_trattini_verde"};

struct Access : Ep02_Scene06_Manager {
  using Ep02_Scene06_Manager::GetActionByName;
};

class KeySceneTest : public ep02_test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(ep02_test::WriteClips(engine::Paths::PersistentDataPath(), {"sc_06", "common"}));
  }
  // A fresh world has a data folder of its own: the clips go in again.
  void Open(uint32_t seed, bool freshWorld = false) {
    if (freshWorld) {
      NewWorld();
      ASSERT_TRUE(
          ep02_test::WriteClips(engine::Paths::PersistentDataPath(), {"sc_06", "common"}));
    }
    engine::Random::InitState(seed);
    scene = Place("InteractiveEpisode02Package", "Ep02_Scene06");
    ASSERT_NE(scene, nullptr);
    manager = scene->GetComponent<Ep02_Scene06_Manager>();
    machine = SceneObject::Find("MovieRenderer")->GetComponent<VideoClipStateMachine>();
    // Kept: the overlay is hidden from the first frame on.
    for (int i = 0; i < 3; ++i) {
      outlines[i] = SceneObject::Find(kOutlines[i]);
      laid[i] = outlines[i]->transform().position();
    }
    world->Step();
  }
  // The outline left in place, read from the scene.
  int Chosen() const {
    int chosen = -1;
    for (int i = 0; i < 3; ++i)
      if (outlines[i]->transform().position() == laid[i]) chosen = i;
    return chosen;
  }
  // The miner's tap once his clip loops, then the keys' tap once theirs loops: the overlay.
  void OpenOverlay() {
    ASSERT_TRUE(RunUntil([&] { Record(); return Showing("LoopTapBrannock"); }, 1200));
    Tap("BrannockTapCollider");
    ASSERT_TRUE(RunUntil([&] { Record(); return Showing("LoopTapKeys"); }, 1200));
    Tap("KeysTapCollider");
    ASSERT_NE(SceneObject::Find(kKeys[0]), nullptr) << "the overlay is shown";
  }
  void Tap(const char* name) {
    Vector3 at = SceneObject::Find(name)->transform().position();
    InputScript::Tap(Screen(at.x, at.y));
    world->Step(3);
  }
  // Grabs the key at its centre and lets go with its centre at the world point.
  void DropAt(int key, Vector2 at) {
    Vector3 from = SceneObject::Find(kKeys[key])->transform().position();
    InputScript::Drag(Screen(from.x, from.y), Screen(at.x, at.y), 10);
    world->Step(14);
  }
  bool Hinting(int key) {
    auto start = (manager->*&Access::GetActionByName)(std::string(kKeys[key]) + "DragStart");
    return start && start->isAidingNow();
  }
  // The state's clip is on screen.
  bool Showing(const std::string& state) const {
    const MediaPlayer* current = machine->currentMediaPlayer();
    return State() == state && current && current->videoPlayer->frame() >= 0;
  }
  std::string State() const {
    return machine->currentState() ? machine->currentState()->Name() : "";
  }
  void Record() {
    if (!State().empty() && (states.empty() || states.back() != State())) states.push_back(State());
  }
  bool RunUntil(const std::function<bool()>& condition, int frames) {
    return world->RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::microseconds(300));
          return condition();
        },
        frames);
  }
  static bool Playing(const char* name) {
    return SceneObject::Find(name)->GetComponent<engine::AudioSource>()->isPlaying();
  }

  SceneObject* scene = nullptr;
  Ep02_Scene06_Manager* manager = nullptr;
  VideoClipStateMachine* machine = nullptr;
  engine::Ref<SceneObject> outlines[3];
  Vector3 laid[3];
  std::vector<std::string> states;
};

TEST_F(KeySceneTest, OnlyTheKeyOfTheDrawnOutlineSnapsAndShowsAHintThatComesBack) {
  std::set<int> seen;
  for (uint32_t seed = 0; seed < 40 && seen.size() < 3; ++seed) {
    Open(seed, true);
    const int chosen = Chosen();
    ASSERT_GE(chosen, 0) << "one outline stays in place";
    if (!seen.insert(chosen).second) continue;
    SCOPED_TRACE(kKeys[chosen]);
    for (int i = 0; i < 3; ++i)
      if (i != chosen)
        EXPECT_EQ(outlines[i]->transform().position(),
                  laid[i] + Vector3(3000, 3000, 0));
    OpenOverlay();
    const Vector3 outline = laid[chosen];

    // The other two dropped right on the outline go back, depth included.
    for (int i = 0; i < 3; ++i) {
      if (i == chosen) continue;
      SceneObject* key = SceneObject::Find(kKeys[i]);
      const Vector3 start = key->transform().position();
      DropAt(i, Vector2(outline.x, outline.y));
      world->Step(25);
      EXPECT_NEAR((key->transform().position() - start).magnitude(), 0, 0.01f) << kKeys[i];
    }
    // Only the chosen key is hinted, 10 s after the keys' tap, and again 10 s after a miss.
    world->Step(10 * 60);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Hinting(i), i == chosen) << kKeys[i];
    DropAt(chosen, Vector2(outline.x, outline.y - 200));
    world->Step(9 * 60);
    EXPECT_FALSE(Hinting(chosen));
    world->Step(60 + 10);
    EXPECT_TRUE(Hinting(chosen)) << "the hint is not switched off by the first drag";

    // Within 90 (the key lies 1 in front of the outline once grabbed) it snaps: x and y onto
    // the outline, the lowered depth kept; the success sound follows.
    SceneObject* key = SceneObject::Find(kKeys[chosen]);
    const float z = key->transform().position().z;
    DropAt(chosen, Vector2(outline.x + 89.99f, outline.y));
    EXPECT_NEAR(key->transform().position().x, outline.x, 0.01f);
    EXPECT_NEAR(key->transform().position().y, outline.y, 0.01f);
    EXPECT_FLOAT_EQ(key->transform().position().z, z - 1);
    EXPECT_TRUE(Playing("DropSuccessSound"));
  }
  EXPECT_EQ(seen.size(), 3u) << "every colour comes up";
}

TEST_F(KeySceneTest, AKeyFartherThanNinetyInDepthNeverSnaps) {
  Open(1);
  const int chosen = Chosen();
  outlines[chosen]->transform().SetPosition(laid[chosen] + Vector3(0, 0, 92));
  OpenOverlay();
  SceneObject* key = SceneObject::Find(kKeys[chosen]);
  const Vector3 start = key->transform().position();
  DropAt(chosen, Vector2(laid[chosen].x, laid[chosen].y));
  world->Step(25);
  EXPECT_NEAR((key->transform().position() - start).magnitude(), 0, 0.01f);
  EXPECT_FALSE(Playing("DropSuccessSound"));
}

TEST_F(KeySceneTest, TheTapsLeadToTheOverlayAndTheSnapEndsTheSceneWithItsTimers) {
  engine::LogCapture log;
  Open(7);
  const int chosen = Chosen();
  Record();
  EXPECT_EQ(SceneObject::Find(kKeys[0]), nullptr) << "the overlay starts hidden";
  // The characters answer and are good gestures, never main; the miner waits 2 s.
  const int good = manager->goodTaps();
  Tap("KeloTap");
  EXPECT_TRUE(Playing("KeloTap"));
  Tap("BrannockTapCollider");
  EXPECT_EQ(manager->mainTaps(), 0);
  EXPECT_EQ(manager->goodTaps(), good + 1);
  OpenOverlay();
  EXPECT_EQ(manager->mainTaps(), 2) << "the miner's and the keys' taps";
  world->Step(30);
  auto* hand = SceneObject::Find("Hand")->GetComponent<engine::Animator>();
  EXPECT_FALSE(hand->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "the hand points";
  SceneObject::Find("ZibboTap")->GetComponent<engine::AudioSource>()->Stop();
  Tap("ZibboTap");
  EXPECT_FALSE(Playing("ZibboTap")) << "the characters are silent once the overlay is up";

  SceneObject* key = SceneObject::Find(kKeys[chosen]);
  const Vector3 keyStart = key->transform().position();
  DropAt(chosen, Vector2(laid[chosen].x, laid[chosen].y));
  const float snap = engine::Time::time();
  EXPECT_EQ(manager->mainTaps(), 3);
  // The snapped key dragged away goes back (its return starts under the finger); the
  // ending goes on.
  InputScript::Drag(Screen(laid[chosen].x, laid[chosen].y), Screen(laid[chosen].x, -100), 20);
  world->Step(24);
  world->Step(20);
  EXPECT_NEAR((key->transform().position() - keyStart).magnitude(), 0, 0.01f);

  float happyAt = -1, hiddenAt = -1, doorAt = -1;
  ASSERT_TRUE(RunUntil(
      [&] {
        Record();
        const float t = engine::Time::time() - snap;
        if (happyAt < 0 && State() == "Happy") happyAt = t;
        if (hiddenAt < 0 && !SceneObject::Find(kKeys[0])) hiddenAt = t;
        if (doorAt < 0 && Playing("MovieRenderer")) doorAt = t;
        return Fakes(log) > 0;
      },
      10 * 60));
  const float endAt = engine::Time::time() - snap;
  EXPECT_NEAR(happyAt, 1, 0.1f);
  EXPECT_NEAR(hiddenAt, 1.3f, 0.1f);
  EXPECT_NEAR(doorAt, 4, 0.1f);
  EXPECT_NEAR(endAt, 7, 0.15f) << "6 s, then the clip's fade of ten steps";
  const std::vector<std::string> expected = {"Intro", "LoopTapBrannock", "KeysIntro",
                                             "LoopTapKeys", "Happy", "Outro"};
  EXPECT_EQ(states, expected);
  world->Step(60);
  EXPECT_EQ(Fakes(log), 1);
}

TEST_F(KeySceneTest, WithItsClipsMissingOrBrokenTheSceneReportsThemAndStillEnds) {
  for (bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "broken clips" : "no clips");
    NewWorld();
    if (broken) {
      ASSERT_TRUE(
          ep02_test::WriteClips(engine::Paths::PersistentDataPath(), {"sc_06", "common"}));
      for (const char* sub : {"sc_06", "common"})
        for (const auto& entry : std::filesystem::directory_iterator(
                 engine::Paths::PersistentDataPath() + "/Bundles/InteractiveEpisode02LdPackage/" +
                 sub))
          ASSERT_TRUE(engine::Files::WriteText(entry.path().string(), "not a video"));
    }
    engine::LogCapture log;
    Open(3);
    world->Step(2 * 60 + 5);
    Tap("BrannockTapCollider");
    world->Step(30);
    Tap("KeysTapCollider");
    const int chosen = Chosen();
    ASSERT_NE(SceneObject::Find(kKeys[chosen]), nullptr) << "the overlay opens without clips";
    DropAt(chosen, Vector2(laid[chosen].x, laid[chosen].y));
    world->Step(8 * 60);
    // The players report from their decoding threads: wait for them by the clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (log.Count(engine::LogType::Error) == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      world->Step();
    }
    EXPECT_EQ(Fakes(log), 1) << "the scene hands over";
    EXPECT_GT(log.Count(engine::LogType::Error), 0) << "the clips are reported";
  }
}

TEST_F(KeySceneTest, TheSceneIsScoredByTheSelectedAge) {
  Open(0);
  const ChildPerformanceSettings& s = manager->performanceSettings();
  EXPECT_FALSE(s.SkipCollection);
  EXPECT_EQ(manager->GetSceneId(), "Episode02Scene06");
  ep02_test::ExpectAgeTable(s, {{-1, 0, 1, 28, 55}, {2, 2, 3, 40, 90}, {3, 0, 1, 28, 55}, {5, 0, 1, 28, 55}});
}

}  // namespace
