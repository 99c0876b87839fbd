/*
 * Plays full-screen movies against a recording render device and checks that the application is
 * paused meanwhile, what is drawn, and the ways a movie ends: played out, cancelled by Escape, or
 * with an error. Play returns an operation that a test polls while stepping the world, or that a
 * routine awaits; its done, cancelled and error states tell the endings apart. A recorder
 * component logs each pause and resume, so a missing or doubled notification shows up.
 */
#include "engine/video/full_screen_movie.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/recording_device.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "engine/video/video_player.h"
#include "tests/engine/video/video_test_clips.h"

using namespace engine;
using namespace video_test;
using World = engine::testing::World;

namespace {

class PauseRecorder : public Behaviour {
 public:
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// A routine that waits for the movie, as a caller of the awaitable does.
class MovieCaller : public Behaviour {
 public:
  bool resumed = false;
  bool cancelled = false;
  // The url is taken by value so that the coroutine keeps its own copy across the wait.
  Routine Watch(std::string url) {
    auto op = FullScreenMovie::Play(url, Color::black());
    co_await op;
    // `op` is held by the routine, so its outcome can still be read after the movie has ended.
    cancelled = op->wasCancelled();
    resumed = true;
  }
};

class FullScreenMovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<RecordingDevice>();
    // The raw pointer is taken before the move: from then on the engine owns the device, and the
    // tests only read its draws.
    recording = device.get();
    world.engine().SetRenderDevice(std::move(device));
    recorder = world.CreateWith<PauseRecorder>("Recorder");
  }
  World world;
  RecordingDevice* recording = nullptr;
  PauseRecorder* recorder = nullptr;
};

TEST_F(FullScreenMovieTest, PausesPlaysOverEverythingToTheEndAndResumes) {
  Time::SetTimeScale(0);  // an open popup must not hold the movie
  int completions = 0;
  auto op = FullScreenMovie::Play(RedClip(), Color::green(), true, [&] { ++completions; });
  EXPECT_EQ(recorder->pauses, std::vector<bool>{true});
  EXPECT_TRUE(world.engine().applicationPaused());
  EXPECT_TRUE(FullScreenMovie::isPlaying());
  world.Step(2);

  // The background fills the screen, then the clip is drawn fitted (64x48 on 1280x800).
  auto draws = recording->LastFrameDraws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].colors[0], Color32(0, 255, 0, 255)) << "alpha is ignored";
  EXPECT_EQ(draws[1].textureName, "VideoPlayer FullScreenMovie");
  float aspect = float(Screen::width()) / Screen::height();
  // The clip's 4:3 is narrower than the screen's 1.6, so it fills the height and its right edge
  // lies at 1.333 / 1.6 = 0.833, leaving bars at the sides.
  EXPECT_NEAR(draws[1].positions[2].x, (64.0f / 48) / aspect, 1e-5);
  EXPECT_NEAR(draws[1].positions[2].y, 1.0f, 1e-5);

  // The time scale is still 0 here, so finishing within 60 steps shows that the movie does not run
  // on scaled time.
  ASSERT_TRUE(world.RunUntil([&] { return op->isDone(); }, 60));
  Time::SetTimeScale(1);
  EXPECT_FALSE(op->wasCancelled());
  EXPECT_TRUE(op->error().empty());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false}));
  EXPECT_FALSE(world.engine().applicationPaused());
  // The operation is done first; the movie's object and its draws are checked one step later.
  world.Step();
  EXPECT_FALSE(FullScreenMovie::isPlaying());
  EXPECT_EQ(SceneObject::Find("FullScreenMovie"), nullptr);
  EXPECT_TRUE(recording->LastFrameDraws().empty());
}

TEST_F(FullScreenMovieTest, EscapeCancelsAndTheAwaitingRoutineGoesOn) {
  auto* caller = world.CreateWith<MovieCaller>("Caller");
  caller->StartRoutine(caller->Watch(RedClip()));
  world.Step(3);
  EXPECT_FALSE(caller->resumed);
  InputEvent escape;
  escape.kind = InputEvent::Kind::KeyDown;
  escape.key = KeyCode::Escape;
  Input::QueueEvent(escape);
  world.Step(2);
  EXPECT_TRUE(caller->resumed);
  EXPECT_TRUE(caller->cancelled);
  EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false}));
}

TEST_F(FullScreenMovieTest, ABrokenClipOrASecondMovieEndsWithAnError) {
  LogCapture log;
  auto first = FullScreenMovie::Play(RedClip(), Color::black());
  auto second = FullScreenMovie::Play(RedClip(), Color::black());
  // The refusal is known on return, without a step, and leaves the first movie running.
  EXPECT_TRUE(second->isDone());
  EXPECT_FALSE(second->error().empty());
  EXPECT_FALSE(first->isDone());
  ASSERT_TRUE(world.RunUntil([&] { return first->isDone(); }, 60));

  auto broken = FullScreenMovie::Play(ClipFolder() + "/none.mp4", Color::black());
  ASSERT_TRUE(world.RunUntil([&] { return broken->isDone(); }, 10));
  EXPECT_NE(broken->error().find("VideoPlayer cannot play"), std::string::npos);
  EXPECT_TRUE(log.Contains(LogType::Error, "another full-screen movie is playing"));
  // A movie that fails must also lift its pause, or the game would stay frozen.
  EXPECT_FALSE(world.engine().applicationPaused());
}

}  // namespace
