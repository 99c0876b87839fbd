/*
 * Checks how queued input events become the per-frame state that game code reads: touch phases,
 * mouse and key edges, and sensor readings. Events queued between steps take effect in the next
 * step, so the tests follow one rhythm: queue, step, compare. Table-driven timelines run that
 * rhythm frame by frame for touches, mouse buttons and keys. An underlying rule shows up in
 * several of them: when a press and its release arrive together, the release is put off by a frame
 * so that both can be seen. The sensor tests keep readings, which may change during a run, apart
 * from availability, which may not.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/input/handheld.h"
#include "engine/input/input_script.h"
#include "engine/testing/world.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::InputScript;
using engine::KeyCode;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using World = engine::testing::World;

// The touches as the gesture step of each frame sees them.
class TouchRecorder {
 public:
  // The hook captures this object's address, so the recorder has to stay where it is and stay
  // alive for as long as the world is stepped.
  explicit TouchRecorder(World& world) {
    world.engine().AddPhaseHook(engine::FramePhase::Input,
                                [this] { frames.push_back(Input::touches()); });
  }
  // Holds a copy of the touch list for each frame, empty lists included, so the last entry belongs
  // to the step just made.
  std::vector<std::vector<Touch>> frames;
};

// For mouse events the id carries the button number. Nothing changes until the next step applies
// the queue.
void QueueMouse(InputEvent::Kind kind, int button, Vector2 at) {
  InputEvent e;
  e.kind = kind;
  e.id = button;
  e.position = at;
  Input::QueueEvent(e);
}

// The delta is measured from the position shown in the previous frame, not from the last event,
// and a touch that has just begun has none.
struct ExpectedTouch {
  int finger;
  TouchPhase phase;
  Vector2 position;
  Vector2 delta;
};

// One named run of consecutive frames in a fresh world. Each frame builds on the state the earlier
// ones left, so their order is part of the case.
struct TimelineCase {
  const char* name;
  // Events queued before each frame, and the touches that frame must show.
  std::vector<std::pair<std::function<void()>, std::vector<ExpectedTouch>>> frames;
};

using TP = TouchPhase;
// These stand above the tables because globals in one source file are initialised from top to
// bottom, and the tables copy the points and the empty action. The step from kA to kB is (10, 20).
const Vector2 kA(100, 100), kB(110, 120), kC(400, 300), kD(430, 280);
const std::function<void()> kNothing = [] {};

// An expected list is complete: a touch that is still down must be listed in each frame, as
// Stationary if nothing happened to it. A lifted touch is shown once as Ended and is gone in the
// frame after that.
const TimelineCase kTimelines[] = {
    {"DownMoveStayUpGone",
     {{[] { InputScript::TouchDown(0, kA); }, {{0, TP::Began, kA, {}}}},
      {[] { InputScript::TouchMove(0, kB); }, {{0, TP::Moved, kB, kB - kA}}},
      {kNothing, {{0, TP::Stationary, kB, {}}}},
      {[] { InputScript::TouchUp(0); }, {{0, TP::Ended, kB, {}}}},
      {kNothing, {}}}},
    {"DownAndUpInOneFrameStillBegins",
     {{[] {
         // Both events come before one step, but the frame shows only Began at kA. The lift waits
         // a frame and brings its own position, so Ended is at kB with a delta of (10, 20).
         InputScript::TouchDown(0, kA);
         InputScript::TouchUp(0, kB);
       },
       {{0, TP::Began, kA, {}}}},
      {kNothing, {{0, TP::Ended, kB, kB - kA}}},
      {kNothing, {}}}},
    {"SeveralMovesInAFrameAddUp",
     {{[] { InputScript::TouchDown(0, kA); }, {{0, TP::Began, kA, {}}}},
      {[] {
         // Only the net movement counts: going by way of kC still gives kB - kA = (10, 20). In the
         // next frame a move to the place where the finger already is counts as no movement and
         // shows Stationary.
         InputScript::TouchMove(0, kC);
         InputScript::TouchMove(0, kB);
       },
       {{0, TP::Moved, kB, kB - kA}}},
      {[] { InputScript::TouchMove(0, kB); }, {{0, TP::Stationary, kB, {}}}}}},
    {"TwoFingersInFingerOrder",
     {{[] {
         // Finger 1 goes down first, yet finger 0 is listed first, since the order follows the ids
         // and not the time of the press. When finger 0 lifts and returns, it takes its place
         // ahead of finger 1 again.
         InputScript::TouchDown(1, kC);
         InputScript::TouchDown(0, kA);
       },
       {{0, TP::Began, kA, {}}, {1, TP::Began, kC, {}}}},
      {[] { InputScript::TouchMove(1, kD); },
       {{0, TP::Stationary, kA, {}}, {1, TP::Moved, kD, kD - kC}}},
      {[] { InputScript::TouchUp(0); }, {{0, TP::Ended, kA, {}}, {1, TP::Stationary, kD, {}}}},
      {[] { InputScript::TouchDown(0, kB); },
       {{0, TP::Began, kB, {}}, {1, TP::Stationary, kD, {}}}}}},
    {"CancelEndsTheTouch",
     {{[] { InputScript::TouchDown(0, kA); }, {{0, TP::Began, kA, {}}}},
      {[] { InputScript::TouchCancel(0); }, {{0, TP::Canceled, kA, {}}}},
      {kNothing, {}}}},
    {"LiftedFingerGoingDownAgainWaitsAFrame",
     {{[] { InputScript::TouchDown(0, kA); }, {{0, TP::Began, kA, {}}}},
      {[] {
         // One id cannot end and begin in the same frame, so the new press is kept back and shows
         // as Began in the next one. Applied at once, it would hide the end of the first touch.
         InputScript::TouchUp(0);
         InputScript::TouchDown(0, kC);
       },
       {{0, TP::Ended, kA, {}}}},
      {kNothing, {{0, TP::Began, kC, {}}}}}},
    {"MouseIsTouchZero",
     {{[] { QueueMouse(InputEvent::Kind::MouseMove, 0, kC); }, {}},
      {[] { QueueMouse(InputEvent::Kind::MouseDown, 0, kA); }, {{0, TP::Began, kA, {}}}},
      {[] { QueueMouse(InputEvent::Kind::MouseMove, 0, kB); }, {{0, TP::Moved, kB, kB - kA}}},
      {[] { QueueMouse(InputEvent::Kind::MouseUp, 0, kB); }, {{0, TP::Ended, kB, {}}}},
      {kNothing, {}}}},
    {"OtherMouseButtonsMakeNoTouch",
     {{[] { QueueMouse(InputEvent::Kind::MouseDown, 1, kA); }, {}},
      {[] { QueueMouse(InputEvent::Kind::MouseUp, 1, kA); }, {}}}},
    {"ScriptedFingerNeverSharesTheMouseTouchId",
     {{[] { QueueMouse(InputEvent::Kind::MouseDown, 0, kA); }, {{0, TP::Began, kA, {}}}},
      {[] { InputScript::TouchDown(0, kC); },
       {{0, TP::Stationary, kA, {}}, {1, TP::Began, kC, {}}}}}},
    {"MouseMakesNoTouchWhileAFingerIsDown",
     {{[] { InputScript::TouchDown(0, kA); }, {{0, TP::Began, kA, {}}}},
      {[] { QueueMouse(InputEvent::Kind::MouseDown, 0, kC); }, {{0, TP::Stationary, kA, {}}}}}},
};

// Makes a failing case print its name rather than the bytes of the struct.
void PrintTo(const TimelineCase& c, std::ostream* os) {
  *os << c.name;
}

class TouchTimelineTest : public ::testing::TestWithParam<TimelineCase> {};

// Checks the list twice over: as the hook saw it during the Input phase, and through touchCount
// and GetTouch after the step, so the state must last to the end of the frame.
TEST_P(TouchTimelineTest, PhasesAcrossFrames) {
  World world;
  TouchRecorder recorder(world);
  const TimelineCase& c = GetParam();
  for (size_t f = 0; f < c.frames.size(); ++f) {
    c.frames[f].first();
    world.Step();
    // Taken anew for each frame, because the next step appends to the recorder and may move its
    // storage.
    const auto& seen = recorder.frames.back();
    const auto& want = c.frames[f].second;
    // This has to stop the test on a mismatch: the loop below indexes the seen touches by the
    // expected count.
    ASSERT_EQ(seen.size(), want.size()) << "frame " << f;
    ASSERT_EQ(Input::touchCount(), static_cast<int>(want.size())) << "frame " << f;
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "frame " << f << " touch " << i);
      EXPECT_EQ(seen[i].fingerId, want[i].finger);
      EXPECT_EQ(seen[i].phase, want[i].phase);
      EXPECT_EQ(seen[i].position, want[i].position);
      EXPECT_EQ(seen[i].deltaPosition, want[i].delta);
      EXPECT_EQ(Input::GetTouch(static_cast<int>(i)).fingerId, want[i].finger);
    }
  }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Timelines, TouchTimelineTest, ::testing::ValuesIn(kTimelines),
                         [](const auto& info) { return std::string(info.param.name); });

// The touch begins in one frame, stands still for two and moves in the next, so three frames lie
// between its changes: 3/60 = 0.05 s. Stationary frames do not restart the count. The second move
// comes one frame later and gives 1/60 s.
TEST(InputTest, TouchDeltaTimeIsTimeSinceItLastChanged) {
  World world;  // 1/60 s frames
  InputScript::TouchDown(0, kA);
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 0.0f);
  world.Step(2);  // stationary
  InputScript::TouchMove(0, kB);
  world.Step();
  EXPECT_NEAR(Input::GetTouch(0).deltaTime, 3.0f / 60.0f, 1e-4);
  InputScript::TouchMove(0, kC);
  world.Step();
  EXPECT_NEAR(Input::GetTouch(0).deltaTime, 1.0f / 60.0f, 1e-4);
}

// The second tap is 5 pixels off on each axis and still counts as the same spot, giving 2. The
// third, at kC, is hundreds of pixels away and starts again at 1.
TEST(InputTest, QuickTapsAtOneSpotCountUpAndFarOnesStartAgain) {
  World world;
  std::vector<int> counts;
  for (Vector2 at : {kA, kA + Vector2(5, 5), kC}) {
    InputScript::Tap(at);
    world.Step();
    // Read in the frame where the touch begins; the two steps after it let the tap end and leave
    // the list before the next one starts.
    counts.push_back(Input::GetTouch(0).tapCount);
    world.Step(2);
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
  // The next tap is at the same spot as the last, so only the second that has passed can bring its
  // count back to 1.
  world.StepSeconds(1.0);
  InputScript::Tap(kC);
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

// The default touch has finger id 0, the same as a real first finger, so a caller has to ask
// touchCount to tell the two apart.
TEST(InputTest, GetTouchOutOfRangeGivesADefaultTouch) {
  World world;
  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(-1).position, Vector2::zero());
}

// Held means down at the end of the frame as shown, while the down and up edges last one frame
// each.
TEST(InputTest, MouseButtonEdgesAndPosition) {
  World world;
  struct Frame {
    std::function<void()> events;
    bool held, down, up;
  };
  const Frame frames[] = {
      {[] { QueueMouse(InputEvent::Kind::MouseDown, 0, kA); }, true, true, false},
      {[] { QueueMouse(InputEvent::Kind::MouseMove, 0, kB); }, true, false, false},
      {[] { QueueMouse(InputEvent::Kind::MouseUp, 0, kB); }, false, false, true},
      {[] {
         // A click within one frame reads as held with a down edge; the release edge follows in
         // the next frame, which has no events of its own.
         QueueMouse(InputEvent::Kind::MouseDown, 0, kC);
         QueueMouse(InputEvent::Kind::MouseUp, 0, kC);
       },
       true, true, false},
      {kNothing, false, false, true},
      {kNothing, false, false, false},
  };
  for (size_t f = 0; f < std::size(frames); ++f) {
    frames[f].events();
    world.Step();
    SCOPED_TRACE(::testing::Message() << "frame " << f);
    EXPECT_EQ(Input::GetMouseButton(0), frames[f].held);
    EXPECT_EQ(Input::GetMouseButtonDown(0), frames[f].down);
    EXPECT_EQ(Input::GetMouseButtonUp(0), frames[f].up);
    EXPECT_FALSE(Input::GetMouseButton(1));
  }
  EXPECT_EQ(Input::mousePosition(), Vector3(kC.x, kC.y, 0));
  // An unusually high button number simply reads as not held.
  EXPECT_FALSE(Input::GetMouseButton(7));
}

// The events run before the step, and the three flags are what the Space key must show after it.
struct KeyFrame {
  std::function<void()> events;
  bool held, down, up;
};

struct KeyCase {
  const char* name;
  std::vector<KeyFrame> frames;
};

// The edges depend on changes of state, not on the number of events: a second down while held
// gives no new edge, and an up for a key that is not down gives none at all.
const KeyCase kKeyCases[] = {
    {"DownHeldUp",
     {{[] { InputScript::KeyDown(KeyCode::Space); }, true, true, false},
      {kNothing, true, false, false},
      {[] { InputScript::KeyUp(KeyCode::Space); }, false, false, true},
      {kNothing, false, false, false}}},
    {"PressInOneFrameShowsBothEdges",
     {{[] {
         // As with touches, the up is kept for the next frame. Applied together, the two would
         // cancel out and Update would never see the press.
         InputScript::KeyDown(KeyCode::Space);
         InputScript::KeyUp(KeyCode::Space);
       },
       true, true, false},
      {kNothing, false, false, true},
      {kNothing, false, false, false}}},
    {"RepeatedDownIsNoNewPress",
     {{[] { InputScript::KeyDown(KeyCode::Space); }, true, true, false},
      {[] { InputScript::KeyDown(KeyCode::Space); }, true, false, false},
      {[] { InputScript::KeyUp(KeyCode::Space); }, false, false, true}}},
    {"UpWithoutDownIsIgnored", {{[] { InputScript::KeyUp(KeyCode::Space); }, false, false, false}}},
    {"KeyPressHelper",
     {{[] { InputScript::KeyPress(KeyCode::Space); }, true, true, false},
      {kNothing, false, false, true}}},
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class KeyEdgeTest : public ::testing::TestWithParam<KeyCase> {};

// Return is never pressed in these cases, so the check on it catches a key event that reaches the
// wrong key.
TEST_P(KeyEdgeTest, EdgesAcrossFrames) {
  World world;
  const KeyCase& c = GetParam();
  for (size_t f = 0; f < c.frames.size(); ++f) {
    c.frames[f].events();
    world.Step();
    SCOPED_TRACE(::testing::Message() << "frame " << f);
    EXPECT_EQ(Input::GetKey(KeyCode::Space), c.frames[f].held);
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), c.frames[f].down);
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), c.frames[f].up);
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyEdgeTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts from Update and not from an Input phase hook, so it also shows that the edge is still
// there when behaviours run.
class BackCounter : public engine::Behaviour {
 public:
  int backs = 0;
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Escape)) ++backs;
  }
};

// The first step comes before the press, and five follow it. If the edge lasted longer than one
// frame, the count would go above 1.
TEST(InputTest, EscapeIsTheBackKeySeenOnceByUpdate) {
  World world;
  auto* counter = world.CreateWith<BackCounter>("Back");
  world.Step();
  InputScript::KeyPress(KeyCode::Escape);
  world.Step(5);
  EXPECT_EQ(counter->backs, 1);
}

// With no sensors declared, the device reads as lying flat: gravity along -z and no rotation.
// Scripted readings are queued like other input, so the old value is still read until the next
// step.
TEST(InputTest, SensorsOnADesktopAndScripted) {
  World world;
  world.Step();
  EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
  EXPECT_FALSE(Input::gyro().supported);
  EXPECT_FALSE(Input::accelerometerSupported());
  EXPECT_EQ(Input::gyro().attitude, engine::Quaternion::identity());

  InputScript::SetAcceleration(Vector3(0.2f, -0.3f, -0.9f));
  // A turn about z leaves the z axis where it is, which is why gravity must keep its z of -1 for
  // this attitude.
  auto attitude = engine::Quaternion::Euler(0, 0, 90);
  InputScript::SetGyroAttitude(attitude);
  EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1)) << "applied at the next frame";
  world.Step();
  EXPECT_EQ(Input::acceleration(), Vector3(0.2f, -0.3f, -0.9f));
  EXPECT_EQ(Input::gyro().attitude, attitude);
  // Rolled about the screen's normal, gravity still points out of the back of the device.
  EXPECT_NEAR(Input::gyro().gravity.z, -1.0f, 1e-5);
  EXPECT_FALSE(Input::gyro().supported) << "readings in mid-run change no availability";
  EXPECT_FALSE(Input::accelerometerSupported());
}

// Availability is what the run starts with: declared (by code or by a loaded script's
// sensor lines) before the first frame, never changed afterwards.
TEST(InputTest, SensorAvailabilityIsFixedBeforeTheFirstFrame) {
  // Each value is one way for sensor input to enter the run. They differ in whether it comes
  // before or after the first step, and in whether it is a declaration, a script or just keys.
  enum class How { Nothing, Declare, Script, File, DeclareLate, ScriptLate, ArrowKeys };
  struct Case {
    const char* name;
    How how;
    bool accelerometer, gyroscope, error;
  };
  const Case cases[] = {
      {"desktop", How::Nothing, false, false, false},
      {"declared", How::Declare, true, false, false},
      {"script with readings", How::Script, true, true, false},
      {"file declared, loaded after a frame", How::File, true, true, false},
      {"declared after the first frame", How::DeclareLate, false, false, true},
      {"script loaded after the first frame", How::ScriptLate, false, false, true},
      {"held arrow keys", How::ArrowKeys, false, false, false},
  };
  const std::string script =
      "{\"frame\": 3}\n{\"acceleration\": [0.6, -0.8, 0]}\n"
      "{\"attitude\": [0, 0, 0, 1]}\n";
  // The world is made anew for each case, since availability is settled once per run and would
  // otherwise carry over to the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    engine::LogCapture log;
    if (c.how == How::Declare) Input::DeclareSensors(true, false);
    if (c.how == How::Script) ASSERT_TRUE(InputScript::LoadText(script));
    std::string file = world.dataDir() + "/sensors.jsonl";
    if (c.how == How::File) {
      std::ofstream(file) << script;
      // Declares the sensors the file uses without playing it, so the file can be loaded after the
      // first frame and still find them available.
      InputScript::DeclareSensorsOfFile(file);
    }
    // Arrow keys change the accelerometer reading but do not count as a sensor, so this case
    // expects no support and no error.
    if (c.how == How::ArrowKeys) InputScript::KeyDown(KeyCode::RightArrow);
    world.Step();
    // A late declaration is refused with false and one logged error, and the flags stay as they
    // were.
    if (c.how == How::DeclareLate) EXPECT_FALSE(Input::DeclareSensors(true, true));
    if (c.how == How::ScriptLate) ASSERT_TRUE(InputScript::LoadText(script));
    if (c.how == How::File) ASSERT_TRUE(InputScript::LoadFile(file));
    // Eight frames go past the script's frame 3, so availability is checked both before and after
    // the readings arrive.
    for (int frame = 0; frame < 8; ++frame) {
      EXPECT_EQ(Input::accelerometerSupported(), c.accelerometer) << frame;
      EXPECT_EQ(Input::gyro().supported, c.gyroscope) << frame;
      world.Step();
    }
    if (c.how == How::Script || c.how == How::ScriptLate || c.how == How::File)
      EXPECT_EQ(Input::acceleration(), Vector3(0.6f, -0.8f, 0)) << "the readings play either way";
    // The count is exact: one error for a late declaration or late script, and none for a file
    // that was declared in time.
    EXPECT_EQ(log.Count(engine::LogType::Error), c.error ? 1 : 0);
  }
}

// Left gives a negative x and up a positive y, while z stays at -1, so the tilt is added to the
// resting reading. Letting go of both keys brings back exactly (0, 0, -1).
TEST(InputTest, HeldArrowKeysTiltTheAccelerometer) {
  World world;
  InputScript::KeyDown(KeyCode::LeftArrow);
  InputScript::KeyDown(KeyCode::UpArrow);
  world.Step();
  Vector3 tilted = Input::acceleration();
  EXPECT_LT(tilted.x, 0);
  EXPECT_GT(tilted.y, 0);
  EXPECT_FLOAT_EQ(tilted.z, -1);
  InputScript::KeyUp(KeyCode::LeftArrow);
  InputScript::KeyUp(KeyCode::UpArrow);
  world.Step();
  EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
}

// The inner block ends the first world before the second is made. It leaves behind state that was
// applied, a touch, a key and a reading, and an event still in the queue; the step in the new
// world would bring out either kind.
TEST(InputTest, StateDoesNotLeakIntoTheNextWorld) {
  {
    World world;
    InputScript::TouchDown(0, kA);
    InputScript::KeyDown(KeyCode::A);
    InputScript::SetAcceleration(Vector3(1, 0, 0));
    world.Step();
    InputScript::TouchDown(1, kC);  // queued, never applied
  }
  World world;
  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
}

// The log line is the only effect the test can observe, so it stands in for the vibration itself.
TEST(InputTest, VibrateIsLogged) {
  World world;
  engine::LogCapture logs;
  engine::Handheld::Vibrate();
  EXPECT_TRUE(logs.Contains(engine::LogType::Log, "Vibrate"));
}

}  // namespace
