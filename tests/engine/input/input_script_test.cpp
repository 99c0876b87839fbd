/*
 * Plays input scripts and gesture helpers in a small world and checks which touches, key presses,
 * sensor readings and logged errors come out, and in which frame. A test loads script lines or
 * calls a helper, steps the world, then compares what the fixture's hook stored. The hook runs in
 * the Input phase, so it keeps what each frame showed even after later frames have moved on. Frame
 * numbers in the expectations start at 0 with the first step a test body makes. The malformed
 * lines run through the same fixture, which shows that a refused script leaves no touches behind.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"

namespace {

using engine::Input;
using engine::InputScript;
using engine::KeyCode;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using World = engine::testing::World;

// One line per frame the gesture step saw: touch phases and key edges, with the frame
// number counted from the first frame after the script was loaded.
struct Seen {
  int frame;
  int finger;
  TouchPhase phase;
  Vector2 position;
};

// The order in SetUp matters: one step runs before the hook is added, so that step is neither
// recorded nor counted, and the first step of a test body is frame 0.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 1280x800: an orthographic size of 5 shows 16 x 10 world units.
    auto* cam = world.Create("Main Camera");
    cam->tag = "MainCamera";
    // The camera is off the origin on purpose: a mapping that ignored the camera's position would
    // put the ball at the wrong pixel and fail the tests.
    cam->transform().SetPosition(Vector3(1, -1, -10));
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    world.Create("Ball")->transform().SetPosition(Vector3(2, 1, 0));
    world.Step();
    world.engine().AddPhaseHook(engine::FramePhase::Input, [this] {
      for (const Touch& t : Input::touches())
        touches.push_back({frame, t.fingerId, t.phase, t.position});
      // Escape alone is recorded here, so a script that is meant to show its timing by a key has
      // to press that key.
      if (Input::GetKeyDown(KeyCode::Escape)) backFrames.push_back(frame);
      ++frame;
    });
  }

  // Writes into the world's data directory under one fixed name, so a second call in the same test
  // replaces the first script. The temporary stream closes at the end of its statement, which
  // flushes the text before the path is returned for loading.
  std::string WriteScript(const std::string& text) {
    std::string path = world.dataDir() + "/replay.jsonl";
    std::ofstream(path) << text;
    return path;
  }

  World world;
  engine::Camera* camera = nullptr;
  // Holds the number of the next frame to be recorded, because the hook raises it after storing
  // the current one.
  int frame = 0;
  std::vector<Seen> touches;
  std::vector<int> backFrames;
};

// Ball at (2, 1), camera at (1, -1): one unit right of centre of a 16-unit width and two
// units above centre of a 10-unit height.
const Vector2 kBallOnScreen((1.0f / 8 * 0.5f + 0.5f) * 1280, (2.0f / 5 * 0.5f + 0.5f) * 800);

// Worked through, the ball's point is (0.5625 * 1280, 0.7 * 800) = (720, 560). The world point
// (-7, -6) is 8 units left of and 5 units below the camera, half the view each way, so it lands on
// the bottom-left corner (0, 0).
TEST_F(ScriptTest, OrthographicMappingPlacesTheCameraCentreMidScreen) {
  EXPECT_EQ(InputScript::WorldToScreenPoint(*camera, Vector3(1, -1, 0)), Vector2(640, 400));
  EXPECT_EQ(InputScript::WorldToScreenPoint(*camera, Vector3(-7, -6, 0)), Vector2(0, 0));
  EXPECT_EQ(InputScript::ScreenPointOf("Ball"), std::optional<Vector2>(kBallOnScreen));
}

// The line starting with # is skipped as a comment. A tap takes two frames, down in frame 3 and up
// in frame 4, and six steps cover frames 0 to 5, so the script has finished by the last check.
TEST_F(ScriptTest, ReplayTapsANamedObjectAtItsScreenPoint) {
  ASSERT_TRUE(
      InputScript::LoadFile(WriteScript("# taps the ball\n"
                                        "{\"frame\": 3, \"tap\": \"Ball\"}\n")));
  world.Step(6);
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].frame, 3);
  EXPECT_EQ(touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(touches[0].position, kBallOnScreen);
  EXPECT_EQ(touches[1].frame, 4);
  EXPECT_EQ(touches[1].phase, TouchPhase::Ended);
  EXPECT_EQ(touches[1].position, kBallOnScreen);
  EXPECT_FALSE(InputScript::isPlaying());
}

// The first line names no frame and plays in frame 0. Frames 1 and 3 have no line, yet the finger
// is still down and shows as Stationary. The up line gives no position, so the touch ends where
// the last move left it.
TEST_F(ScriptTest, ReplayTouchLinesAndFrames) {
  ASSERT_TRUE(InputScript::LoadText(R"({"touch": "down", "finger": 1, "at": [640, 400]}
{"frame": 2, "touch": "move", "finger": 1, "at": [700, 400]}
{"frame": 4, "touch": "up", "finger": 1}
)"));
  world.Step(6);
  std::vector<TouchPhase> phases;
  for (const Seen& s : touches) {
    EXPECT_EQ(s.finger, 1);
    phases.push_back(s.phase);
  }
  EXPECT_EQ(phases,
            (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved,
                                     TouchPhase::Stationary, TouchPhase::Ended}));
  EXPECT_EQ(touches.back().position, Vector2(700, 400));
}

// With the time scale at 0, scaled time stands still, so a wait measured in it would never end.
// Ten steps reach 10/60 s, short of 0.5 s; the next thirty run frames 10 to 39 and include the
// press at frame 30.
TEST_F(ScriptTest, ReplayWaitsInUnscaledSecondsThenPressesBack) {
  engine::Time::SetTimeScale(0);  // a paused game still takes the back key
  ASSERT_TRUE(InputScript::LoadText("{\"wait\": 0.5}\n{\"key\": \"Escape\"}\n"));
  world.Step(10);
  EXPECT_TRUE(InputScript::isPlaying()) << "still waiting";
  world.Step(30);
  // 0.5 s at 60 frames a second: the press lands 30 frames after the wait began.
  EXPECT_EQ(backFrames, std::vector<int>{30});
  EXPECT_FALSE(InputScript::isPlaying());
}

// The first 20 steps are frames 0 to 19, so the object is created just before frame 20. The until
// line uses up no frame of its own once it is met: the key line after it plays in that same frame.
TEST_F(ScriptTest, ALineWaitsUntilItsObjectExists) {
  ASSERT_TRUE(InputScript::LoadText("{\"until\": \"Late\"}\n{\"key\": \"Escape\"}\n"));
  world.Step(20);
  EXPECT_TRUE(backFrames.empty());
  world.Create("Late");
  world.Step(3);
  EXPECT_EQ(backFrames, std::vector<int>{20}) << "pressed in the frame the object is found";
  EXPECT_FALSE(InputScript::isPlaying());
}

// Neither line has a frame number, so the second tap starts only after the first has lifted.
// Starting both at once would put two fingers down in frame 0.
TEST_F(ScriptTest, ReplayActionsFollowOneAnother) {
  ASSERT_TRUE(InputScript::LoadText("{\"tap\": [10, 10]}\n{\"tap\": [20, 20]}\n"));
  world.Step(5);
  std::vector<std::pair<int, TouchPhase>> seen;
  for (const Seen& s : touches) seen.emplace_back(s.frame, s.phase);
  EXPECT_EQ(seen, (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Began},
                                                           {1, TouchPhase::Ended},
                                                           {2, TouchPhase::Began},
                                                           {3, TouchPhase::Ended}}));
}

TEST_F(ScriptTest, ReplaySetsSensors) {
  ASSERT_TRUE(InputScript::LoadText(
      "{\"acceleration\": [0.5, 0, -0.5]}\n{\"attitude\": [0, 0, 0.7071068, 0.7071068]}\n"));
  world.Step(2);
  EXPECT_EQ(Input::acceleration(), Vector3(0.5f, 0, -0.5f));
  EXPECT_FLOAT_EQ(Input::gyro().attitude.z, 0.7071068f);
}

// The vector is an offset from the ball, not a target. With 4 frames the finger moves 100 / 4 = 25
// pixels a frame, from x 720 through 745, 770 and 795 to 820. The lift has a frame of its own,
// which makes 1 + 4 + 1 = 6 records.
TEST_F(ScriptTest, DragAtAnObjectMovesEvenlyAndLiftsAtTheEnd) {
  ASSERT_TRUE(InputScript::DragAt("Ball", Vector2(100, 0), 4));
  world.Step(7);
  ASSERT_EQ(touches.size(), 6u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(touches[0].position, kBallOnScreen);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(touches[i].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(touches[i].position.x, kBallOnScreen.x + 25.0f * i);
  }
  EXPECT_EQ(touches[5].phase, TouchPhase::Ended);
  EXPECT_EQ(touches[5].position, kBallOnScreen + Vector2(100, 0));
}

TEST_F(ScriptTest, DragsToANamedObjectAfterAHoldAndSaysWords) {
  world.Create("Goal")->transform().SetPosition(Vector3(1, -1, 0));  // the screen's centre
  std::vector<std::string> said;
  InputScript::SetSpeechHandler([&said](const std::string& w) { said.push_back(w); });
  ASSERT_TRUE(InputScript::LoadFile(
      WriteScript("{\"drag\": \"Ball\", \"to\": \"Goal\", \"hold\": 3, \"frames\": 2}\n"
                  "{\"say\": \"kelowisp\"}\n")));
  world.Step(10);
  // The handler refers to the local vector, so it is taken out before that vector goes out of
  // scope.
  InputScript::SetSpeechHandler(nullptr);
  ASSERT_EQ(touches.size(), 7u);  // down, held three frames, two moves, up
  EXPECT_EQ(touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(touches[1].phase, TouchPhase::Stationary);
  EXPECT_EQ(touches[4].phase, TouchPhase::Moved);
  // Down in one frame and held for the next three puts the first move four frames after the press.
  EXPECT_EQ(touches[4].frame, touches[0].frame + 4);
  EXPECT_EQ(touches[6].phase, TouchPhase::Ended);
  EXPECT_EQ(touches[6].position, Vector2(640, 400));
  EXPECT_EQ(said, std::vector<std::string>{"kelowisp"});
}

// Two failing calls must log exactly two errors, one each. The steps afterwards show that a
// refused tap queues nothing.
TEST_F(ScriptTest, TapAtAMissingOrInactiveObjectIsAnError) {
  engine::LogCapture logs;
  EXPECT_FALSE(InputScript::TapAt("Nobody"));
  engine::SceneObject::Find("Ball")->SetActive(false);
  EXPECT_FALSE(InputScript::TapAt("Ball"));
  EXPECT_EQ(logs.Count(engine::LogType::Error), 2);
  world.Step(3);
  EXPECT_TRUE(touches.empty());
}

// The camera component stays in the scene and only the tag changes, so the tag is what makes a
// camera the main one for placing a named tap.
TEST_F(ScriptTest, TapAtWithoutAMainCameraIsAnError) {
  camera->sceneObject().tag = "Untagged";
  engine::LogCapture logs;
  EXPECT_FALSE(InputScript::TapAt("Ball"));
  EXPECT_TRUE(logs.Contains(engine::LogType::Error, "no main camera"));
}

// A missing object is found out only when the line plays, so loading still succeeds. The failed
// tap takes up no frame, which lets the key line after it play in frame 0.
TEST_F(ScriptTest, ReplayLineWithAMissingObjectIsLoggedAndTheRestPlays) {
  engine::LogCapture logs;
  ASSERT_TRUE(InputScript::LoadText("{\"tap\": \"Nobody\"}\n{\"key\": \"Escape\"}\n"));
  world.Step(3);
  EXPECT_TRUE(logs.Contains(engine::LogType::Error, "Nobody"));
  EXPECT_TRUE(touches.empty());
  EXPECT_EQ(backFrames, std::vector<int>{0});
}

// Pairs one malformed script line with a piece of the error text that loading it must log.
struct BadLine {
  std::string line;
  const char* error;
};

// Googletest finds this overload by the argument's type and prints the script line when a case
// fails, instead of the raw bytes of the struct.
void PrintTo(const BadLine& b, std::ostream* os) {
  *os << b.line;
}

class BadReplayTest : public ScriptTest, public ::testing::WithParamInterface<BadLine> {};

// The bad line is the third: a valid tap comes first, then a blank line that still counts in the
// reported number. The valid tap must not play either, since a script is taken whole or not at
// all.
TEST_P(BadReplayTest, FileWithABadLinePlaysNothing) {
  engine::LogCapture logs;
  std::string text = std::string("{\"tap\": [1, 1]}\n\n") + GetParam().line + "\n";
  EXPECT_FALSE(InputScript::LoadFile(WriteScript(text)));
  EXPECT_TRUE(logs.Contains(engine::LogType::Error, ":3: ")) << "line number";
  EXPECT_TRUE(logs.Contains(engine::LogType::Error, GetParam().error));
  EXPECT_FALSE(InputScript::isPlaying());
  world.Step(3);
  EXPECT_TRUE(touches.empty());
}

// Several numbers are picked to look valid if narrowed: 4294967301 is 2^32 + 5 and would become 5
// in 32 bits, and 4294967296 would become 0. 1e39 fits a double but not a float, while 1e400 fits
// neither.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadReplayTest,
    ::testing::Values(
        BadLine{"{\"tap\": ", "not valid JSON"}, BadLine{"[1, 2]", "JSON object"},
        BadLine{"{\"tapp\": \"Ball\"}", "unknown key \"tapp\""},
        BadLine{"{\"tap\": \"Ball\", \"key\": \"Escape\"}", "one action"},
        BadLine{"{\"touch\": \"down\", \"finger\": 0}", "needs \"at\""},
        BadLine{"{\"touch\": \"press\", \"at\": [1, 2]}", "down, move, up"},
        BadLine{"{\"key\": \"Hyper\"}", "unknown key name"}, BadLine{"{\"wait\": -1}", "seconds"},
        BadLine{"{\"frame\": 1.5}", "whole number"},
        BadLine{"{\"drag\": \"Ball\"}", "\"to\" or \"by\""},
        BadLine{"{\"finger\": 0}", "an action or"},
        // Numbers out of range are refused, never wrapped or capped.
        BadLine{"{\"drag\": [0, 0], \"by\": [1, 1], \"frames\": 2000000000}",
                "\"frames\" must be a whole number from 1 to 3600"},
        BadLine{"{\"drag\": [0, 0], \"by\": [1, 1], \"frames\": 4294967301}", "\"frames\" must be"},
        BadLine{"{\"tap\": [1, 1], \"finger\": 4294967296}", "\"finger\" must be"},
        BadLine{"{\"frame\": 18446744073709551615}", "\"frame\" must be"},
        BadLine{"{\"tap\": [1e39, 0]}", "[x, y]"}, BadLine{"{\"wait\": 1e400}", "not valid JSON"},
        BadLine{std::string(300, '[') + std::string(300, ']'),
                "not valid JSON: nesting deeper than 256 levels"}));

TEST_F(ScriptTest, MissingFileIsAnError) {
  engine::LogCapture logs;
  EXPECT_FALSE(InputScript::LoadFile(world.dataDir() + "/none.jsonl"));
  EXPECT_TRUE(logs.Contains(engine::LogType::Error, "none.jsonl"));
}

// The tap is down in frame 0 and its lift is still to come when Stop is called, so frame 1 shows
// Canceled in place of Ended. Eight more steps run past frame 5, where the loaded line would have
// played.
TEST_F(ScriptTest, StopDropsWhatIsLeft) {
  ASSERT_TRUE(InputScript::LoadText("{\"frame\": 5, \"tap\": [1, 1]}\n"));
  InputScript::Tap(Vector2(2, 2));
  world.Step();
  InputScript::Stop();
  world.Step(8);
  EXPECT_FALSE(InputScript::isPlaying());
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(touches[1].phase, TouchPhase::Canceled) << "the finger down is not left stuck";
  EXPECT_EQ(touches[1].frame, 1);
}

}  // namespace
