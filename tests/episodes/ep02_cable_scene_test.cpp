// Episode 2's door, battery and cable scene: the miner opens the door, the battery opens the
// cable puzzle (never before), three cables drawn between the shuffled plugs lead to the
// happy clip and the button, and the button ends the scene; the clips chain in order and
// each connection counts as a good main gesture. The shuffle swaps places only, a tap on an
// input plug is a good tap until its connector is connected, and missing or broken clips
// leave the scene playable to its hand-over.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_script.h"
#include "engine/math/random.h"
#include "engine/physics/collider_2d.h"
#include "engine/platform/paths.h"
#include "engine/time/time.h"
#include "episodes/episode02/cable_connect_manager.h"
#include "episodes/episode02/ep02_scene07_manager.h"
#include "tests/episodes/episode02_fixture.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace {

using engine::InputScript;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// The order matters to the shuffle test: arrangements are spelled blue, red, yellow, so "150 0
// -150 " is blue on top, red in the middle and yellow at the bottom.
const char* const kColours[] = {"blue", "red", "yellow"};

// Drives the placed scene by scripted touches. Time passes through Play, which also records the
// clip states, so a wait made through it feeds the order check at the end of the first test. Open
// must run again after NewWorld, as it is what points the fixture at the newly placed scene.
class CableSceneTest : public ep02_test::SceneTest {
 protected:
  // The clips go in before a scene is placed. A fatal failure here keeps the test body from
  // running.
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(ep02_test::WriteClips(engine::Paths::PersistentDataPath(), {"sc_07", "common"}));
  }
  // The capture starts before the scene is placed, so that a failed placement prints the errors
  // and warnings logged on the way.
  void Open() {
    engine::LogCapture log;
    scene = Place("InteractiveEpisode02Package", "Ep02_Scene07");
    ASSERT_NE(scene, nullptr) << Problems(log);
    manager = scene->GetComponent<Ep02_Scene07_Manager>();
    machine = SceneObject::Find("MovieRenderer")->GetComponent<VideoClipStateMachine>();
  }
  std::string State() const {
    return machine->currentState() ? machine->currentState()->Name() : "";
  }
  // Stores a state only when it differs from the last one stored, so a looping clip appears once
  // however long it runs. A state entered and left between two calls goes unnoticed, hence the
  // call after each step in Play.
  void Record() {
    if (!State().empty() && (states.empty() || states.back() != State())) states.push_back(State());
  }
  // Steps `seconds` of game time, noting each clip state entered.
  void Play(double seconds) {
    const float until = engine::Time::time() + static_cast<float>(seconds);
    while (engine::Time::time() < until) {
      // Game time steps on much faster than real time; the short real sleep gives the threads that
      // decode the clips a chance to keep up.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      world->Step();
      Record();
    }
  }
  // The condition is tested before the clock, so one that already holds costs no step and one met
  // on the last step still counts. The limit is in game seconds.
  bool PlayUntil(const std::function<bool()>& condition, double seconds) {
    const float until = engine::Time::time() + static_cast<float>(seconds);
    while (!condition()) {
      if (engine::Time::time() > until) return false;
      Play(1.0 / 60);
    }
    return true;
  }
  void Tap(const std::string& name) {
    ASSERT_TRUE(InputScript::TapAt(name)) << name;
    Play(0.1);
  }
  // An object of the scene by name, also inside the hidden puzzle.
  SceneObject* Object(const std::string& name) const {
    // Goes through the scene's transform because SceneObject::Find gives null for a hidden object,
    // as the first test expects of the puzzle at start.
    engine::Transform* t = scene->transform().Find(name);
    if (!t) t = scene->transform().Find("Minigame/" + name);
    return t ? &t->sceneObject() : nullptr;
  }
  // The name must exist in the scene: the result of Object is used without a null check. Depth is
  // dropped.
  Vector2 At(const std::string& name) const {
    const Vector3 p = Object(name)->transform().position();
    return Vector2(p.x, p.y);
  }
  // A cable drawn from one plug to another: pressed, held past the hold time, moved, let go.
  void Cable(const std::string& from, const std::string& to) {
    // Both ends are read before the press, so the path stays the same whatever the drag moves.
    const Vector2 a = At(from), b = At(to);
    InputScript::TouchDown(0, Screen(a.x, a.y));
    Play(0.15);
    for (int i = 1; i <= 6; ++i) {
      // The float divisor matters, as whole-number division would give 0 until the last step. From
      // (-350, 150) to (350, 0) the first move goes to about (-233, 125) and the sixth lands on
      // the target, where the finger is lifted.
      const Vector2 p = a + (b - a) * (i / 6.0f);
      InputScript::TouchMove(0, Screen(p.x, p.y));
      Play(1.0 / 60);
    }
    InputScript::TouchUp(0);
    Play(0.1);
  }
  CableConnectManager* Connector(const char* colour) const {
    return Object(std::string(colour) + "_input")->GetComponent<CableConnectManager>();
  }
  // The miner, the battery, the three cables, the button: the whole scene by script.
  void PlayThrough() {
    // Fixed waits instead of waits for clip states, since this runs with clips that can't play.
    // The 1.2 s after the battery, with the 0.1 s inside Tap, passes the 1 s after which the
    // puzzle shows.
    Play(3.2);
    Tap("BrannockTapCollider");
    Play(2.5);
    Tap("BatteryTapCollider");
    Play(1.2);
    for (const char* colour : kColours)
      Cable(std::string(colour) + "_input", std::string(colour) + "_output");
    Play(4.5);
    Tap("ButtonTapCollider");
  }
  static std::string Problems(const engine::LogCapture& log) {
    std::string out;
    for (const auto& line : log.Lines())
      if (line.type == engine::LogType::Error || line.type == engine::LogType::Warning)
        out += line.message + "\n";
    return out;
  }

  SceneObject* scene = nullptr;
  Ep02_Scene07_Manager* manager = nullptr;
  VideoClipStateMachine* machine = nullptr;
  // Grows for the whole test and is not cleared by Open, so it is compared only in the test that
  // opens a single scene.
  std::vector<std::string> states;
};

TEST_F(CableSceneTest, TheMinerTheBatteryThreeCablesAndTheButtonEndTheSceneWithItsClipsInOrder) {
  engine::LogCapture log;
  Open();
  world->Step();
  SceneObject* puzzle = SceneObject::Find("Minigame");
  EXPECT_EQ(puzzle, nullptr) << "the puzzle is hidden at start";
  // Taken from the manager, as the hidden object can't be found by name; the pointer then serves
  // to watch it being shown and hidden.
  puzzle = manager->minigame.get();
  ASSERT_NE(puzzle, nullptr);
  const float zibboX = At("ZibboTap").x, keloX = At("KeloTap").x;

  ASSERT_TRUE(PlayUntil([&] { return State() == "LoopTapBrannock"; }, 5));
  Tap("BrannockTapCollider");
  ASSERT_TRUE(PlayUntil([&] { return State() == "LoopTapBattery"; }, 4));
  // A repeated tap on the miner is no main gesture: the six expected at the end are his first tap,
  // the battery, three cables and the button.
  Tap("BrannockTapCollider");
  EXPECT_TRUE(SceneObject::Find("BrannockNormalSound")->GetComponent<engine::AudioSource>()->isPlaying())
      << "the miner answers further taps with his normal sound";
  EXPECT_FALSE(puzzle->activeSelf()) << "no puzzle before the battery";

  Tap("BatteryTapCollider");
  // Tap has already played 0.1 s, so the two checks fall about 0.8 s and 1.2 s after the battery
  // tap, on either side of the 1 s delay.
  Play(0.7);
  EXPECT_FALSE(puzzle->activeSelf());
  Play(0.4);
  ASSERT_TRUE(puzzle->activeSelf()) << "shown 1 s after the battery tap";
  const int good = manager->goodTaps();
  Tap("ZibboTap");
  EXPECT_EQ(manager->goodTaps(), good) << "the character taps are off during the puzzle";

  const int mainBefore = manager->mainTaps();
  for (const char* colour : kColours) {
    Cable(std::string(colour) + "_input", std::string(colour) + "_output");
    EXPECT_TRUE(Connector(colour)->IsConnected()) << colour;
  }
  EXPECT_EQ(manager->mainTaps(), mainBefore + 3) << "each connection is a main gesture";
  // The last cable was let go 0.1 s ago, and the happy clip has not started yet.
  EXPECT_EQ(State(), "LoopTapBattery");
  ASSERT_TRUE(PlayUntil([&] { return State() == "LoopTapButton"; }, 6));
  EXPECT_FALSE(puzzle->activeSelf()) << "the puzzle goes with the button intro";
  EXPECT_FLOAT_EQ(At("ZibboTap").x, zibboX + 600);
  EXPECT_FLOAT_EQ(At("KeloTap").x, keloX + 600);
  Tap("ZibboTap");
  // Three connections and this tap make the four; the tap on Zibbo during the puzzle added
  // nothing.
  EXPECT_EQ(manager->goodTaps(), good + 4) << "the characters answer at their new places";

  Tap("ButtonTapCollider");
  EXPECT_EQ(State(), "Outro");
  ASSERT_TRUE(PlayUntil([&] { return Fakes(log) > 0; }, 3));
  // One more second shows that the hand-over is not repeated.
  Play(1);
  EXPECT_EQ(Fakes(log), 1);
  const std::vector<std::string> expected = {
      "Intro", "LoopTapBrannock", "OpenDoor",      "LoopTapBattery",
      "Happy", "ButtonActivation", "LoopTapButton", "Outro"};
  EXPECT_EQ(states, expected);
  // The miner, the battery, three cables and the button.
  EXPECT_EQ(manager->mainTaps(), 6);
}

TEST_F(CableSceneTest, TheShuffleSwapsPlacesOnlyAndEachConnectorKeepsItsOwnOutput) {
  std::set<std::string> inputArrangements, outputArrangements;
  for (uint32_t seed = 0; seed < 12; ++seed) {
    SCOPED_TRACE(seed);
    NewWorld();
    // Seeded after NewWorld and before Open, so the shuffle draws from a known start and a failing
    // seed can be run again.
    engine::Random::InitState(seed);
    Open();
    world->Step();
    // Sets drop duplicates, so two plugs on one place would leave fewer than three heights and
    // fail the comparison below.
    std::set<float> inputYs, outputYs;
    std::string inputArrangement, outputArrangement;
    for (const char* colour : kColours) {
      const Vector2 in = At(std::string(colour) + "_input");
      const Vector2 out = At(std::string(colour) + "_output");
      EXPECT_FLOAT_EQ(in.x, -350);
      EXPECT_FLOAT_EQ(out.x, 350);
      inputYs.insert(in.y);
      outputYs.insert(out.y);
      inputArrangement += std::to_string(static_cast<int>(in.y)) + " ";
      outputArrangement += std::to_string(static_cast<int>(out.y)) + " ";
      CableConnectManager* c = Connector(colour);
      // Only positions may be swapped: the connector must still point at the output of its own
      // colour, wherever that now stands.
      EXPECT_EQ(&c->output->sceneObject(), Object(std::string(colour) + "_output"));
      EXPECT_EQ(&c->input->sceneObject(), &c->sceneObject());
    }
    EXPECT_EQ(inputYs, (std::set<float>{-150, 0, 150})) << "a permutation of the places";
    EXPECT_EQ(outputYs, (std::set<float>{-150, 0, 150}));
    inputArrangements.insert(inputArrangement);
    outputArrangements.insert(outputArrangement);
  }
  // Two independent shuffles: the inputs and the outputs each come out in several orders,
  // the starting one among them.
  for (const auto* arrangements : {&inputArrangements, &outputArrangements}) {
    // Three plugs have six possible orders; at least three of them must turn up in twelve seeds.
    EXPECT_GT(arrangements->size(), 2u);
    EXPECT_TRUE(arrangements->count("150 0 -150 ")) << "a shuffle may leave the board as it was";
  }
  // One shuffle applied to both sides would give two equal sets.
  EXPECT_NE(inputArrangements, outputArrangements);

  // Wherever the plugs now stand, blue connects only to the blue output.
  for (uint32_t seed = 0; seed < 12; ++seed) {
    NewWorld();
    engine::Random::InitState(seed);
    Open();
    world->Step();
    // Looks for a board where blue does not face its own output. The first such seed is played and
    // ends the test, so reaching the end of the loop means none was found.
    if (At("blue_output").y == At("blue_input").y) continue;
    Play(3.2);
    Tap("BrannockTapCollider");
    Play(2.5);
    Tap("BatteryTapCollider");
    Play(1.2);
    const int missed = manager->missedTaps();
    // The output facing blue's input now belongs to another colour.
    std::string facing;
    // Finds exactly one output, since both sides use the same three heights, and not blue's, which
    // was ruled out above.
    for (const char* colour : kColours)
      if (At(std::string(colour) + "_output").y == At("blue_input").y)
        facing = std::string(colour) + "_output";
    Cable("blue_input", facing);
    EXPECT_FALSE(Connector("blue")->IsConnected());
    EXPECT_GT(manager->missedTaps(), missed);
    Play(0.5);
    // The wrong drop must not use up the plug: the same one is drawn again, now to its own output.
    Cable("blue_input", "blue_output");
    EXPECT_TRUE(Connector("blue")->IsConnected());
    return;
  }
  FAIL() << "no seed moved blue's output away from its input";
}

TEST_F(CableSceneTest, AnInputPlugTapIsAGoodTapUntilItsConnectorIsConnected) {
  Open();
  Play(3.2);
  Tap("BrannockTapCollider");
  Play(2.5);
  Tap("BatteryTapCollider");
  Play(1.2);
  // Read once the puzzle is open, so the miner's and the battery's taps are already in the counts.
  const int good = manager->goodTaps(), main = manager->mainTaps(),
            missed = manager->missedTaps();
  Tap("red_input");
  EXPECT_EQ(manager->goodTaps(), good + 1);
  EXPECT_EQ(manager->mainTaps(), main);
  EXPECT_GT(manager->missedTaps(), missed) << "the short press is also a wrong drop";
  EXPECT_FALSE(Connector("red")->IsConnected());
  Play(0.5);
  Tap("red_input");
  EXPECT_EQ(manager->goodTaps(), good + 2) << "the tap comes back while unconnected";
  Play(0.5);
  Cable("red_input", "red_output");
  ASSERT_TRUE(Connector("red")->IsConnected());
  // Read again because the connection itself counted as a good gesture.
  const int after = manager->goodTaps();
  Play(0.3);
  Tap("red_input");
  EXPECT_EQ(manager->goodTaps(), after) << "not once connected";
}

TEST_F(CableSceneTest, MissingOrBrokenClipsLeaveTheScenePlayableToItsHandOver) {
  for (bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "broken clips" : "missing clips");
    NewWorld();
    // Built after NewWorld, because a fresh world has its own data folder.
    const std::string clips =
        engine::Paths::PersistentDataPath() + "/Bundles/" + ep02_test::kClipsLd + "/sc_07";
    if (broken) {
      // Writing real clips first gives the right file names; their content is then replaced, so
      // the files are found but can't be decoded.
      ASSERT_TRUE(ep02_test::WriteClips(engine::Paths::PersistentDataPath(), {"sc_07", "common"}));
      for (const auto& entry : std::filesystem::directory_iterator(clips))
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << "not a video";
    } else {
      // Removing a folder that isn't there is no error, so this holds whether or not the new world
      // has clips.
      std::filesystem::remove_all(clips);
    }
    engine::LogCapture log;
    Open();
    PlayThrough();
    EXPECT_TRUE(PlayUntil([&] { return Fakes(log) > 0; }, 3)) << "never stuck";
    EXPECT_GT(log.Count(engine::LogType::Error), 0) << "the bad clips are reported";
    for (const char* colour : kColours) EXPECT_TRUE(Connector(colour)->IsConnected()) << colour;
  }
}

TEST_F(CableSceneTest, TheSceneIsScoredByTheSelectedAge) {
  Open();
  world->Step();
  const ChildPerformanceSettings& s = manager->performanceSettings();
  EXPECT_FALSE(s.SkipCollection);
  EXPECT_EQ(manager->GetSceneId(), "Episode02Scene07");
  // The row starting with 2 has numbers of its own; those starting with -1, 3 and 5 share the same
  // ones.
  ep02_test::ExpectAgeTable(s, {{-1, 3, 3, 30, 60}, {2, 7, 6, 50, 90}, {3, 3, 3, 30, 60}, {5, 3, 3, 30, 60}});
}

}  // namespace
