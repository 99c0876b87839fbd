/*
 * Checks the video player's life cycle on short generated clips: preparing, playing, looping,
 * pausing, seeking, stopping and failing. The world steps at a fixed 60 frames a second, so a 30
 * fps clip shows each frame for two steps and the expected frame indices can be written down
 * exactly: after n steps from the start, the index is (n - 1) / 2, rounded down. The index is -1
 * while nothing is shown. Events are collected next to the indices to show when and how often each
 * one is raised.
 */
#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "engine/video/register_video_types.h"
#include "tests/engine/video/video_test_clips.h"

using namespace engine;
using namespace video_test;
using World = engine::testing::World;

namespace {

// Records a player's events as they arrive, with the frame index at that moment.
struct Events {
  int prepared = 0;
  std::vector<long> loopFrames;
  std::vector<std::string> errors;
  // The listeners hold a pointer to this record, so a copy of it would not receive anything.
  void Attach(VideoPlayer& player) {
    player.prepareCompleted.Add([this](VideoPlayer&) { ++prepared; });
    player.loopPointReached.Add([this](VideoPlayer& p) { loopFrames.push_back(p.frame()); });
    player.errorReceived.Add(
        [this](VideoPlayer&, const std::string& message) { errors.push_back(message); });
  }
};

class VideoPlayerTest : public ::testing::Test {
 protected:
  // Players made here all report into the same `events`, so a test with two of them sees their
  // events mixed.
  VideoPlayer* MakePlayer(const std::string& url) {
    VideoPlayer* player = world.CreateWith<VideoPlayer>("Player");
    player->url = url;
    events.Attach(*player);
    return player;
  }
  // The frame index after each of `frames` steps.
  std::vector<long> StepFrames(VideoPlayer& player, int frames) {
    std::vector<long> seen;
    for (int i = 0; i < frames; ++i) {
      world.Step();
      seen.push_back(player.frame());
    }
    return seen;
  }

  World world;  // 60 frames a second
  Events events;
};

TEST_F(VideoPlayerTest, PrepareCompletesInALaterFrame) {
  VideoPlayer* player = MakePlayer(RedClip());
  world.Step();
  // The call only starts the work. Completion is reported from a step, never inside Prepare, so a
  // listener added right after the call still hears it.
  player->Prepare();
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(events.prepared, 0);
  world.Step();
  EXPECT_EQ(events.prepared, 1);
  EXPECT_TRUE(player->isPrepared());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->frameCount(), 10);
  EXPECT_DOUBLE_EQ(player->frameRate(), 30.0);
  EXPECT_EQ(player->width(), 64);
  EXPECT_EQ(player->frame(), -1) << "preparing shows nothing";
  player->Prepare();  // already prepared: no second event
  world.Step(3);
  EXPECT_EQ(events.prepared, 1);
}

TEST_F(VideoPlayerTest, FramesFollowTheClipRateUnderTheFixedClock) {
  VideoPlayer* player = MakePlayer(RedClip());
  player->Play();
  EXPECT_EQ(player->frame(), -1);
  // Ten frames take 20 steps; the last four steps check that frame 9 stays on screen.
  std::vector<long> seen = StepFrames(*player, 24);
  // Two 60 Hz frames per 30 fps frame; the pass ends at 10/30 s and the last frame stays.
  std::vector<long> expected = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5,
                                6, 6, 7, 7, 8, 8, 9, 9, 9, 9, 9, 9};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(events.prepared, 1) << "Play prepares and reports it";
  // Without looping the end is still reported once, while the last frame shows.
  EXPECT_EQ(events.loopFrames, std::vector<long>{9});
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(player->isPrepared());

  // Playing after the end starts again from the first frame.
  player->Play();
  // The clip is still prepared, so the restart shows frame 0 on the very next step.
  EXPECT_EQ(StepFrames(*player, 3), (std::vector<long>{0, 0, 1}));
}

TEST_F(VideoPlayerTest, LoopingRaisesTheLoopPointAtEveryPassEnd) {
  VideoPlayer* player = MakePlayer(BlueClip());  // 6 frames: 12 steps a pass
  player->isLooping = true;
  player->Play();
  // Three passes of 12 steps and one step more: a pass end is noticed in the step that starts the
  // next pass, so the third event needs step 37.
  std::vector<long> seen = StepFrames(*player, 37);
  EXPECT_EQ(events.loopFrames, (std::vector<long>{0, 0, 0})) << "the next pass already shows";
  // Index 11 is the twelfth step, the last one of the first pass.
  EXPECT_EQ(seen[11], 5);
  EXPECT_EQ(seen[12], 0);
  EXPECT_EQ(seen[24], 0);
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, StopReleasesAndPlayStartsAgain) {
  VideoPlayer* player = MakePlayer(RedClip());
  player->Play();
  world.Step(6);
  EXPECT_EQ(player->frame(), 2);
  player->Stop();
  EXPECT_EQ(player->frame(), -1);
  EXPECT_FALSE(player->isPrepared());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->time(), 0);
  world.Step(2);
  EXPECT_EQ(player->frame(), -1);
  player->Play();
  EXPECT_EQ(StepFrames(*player, 4), (std::vector<long>{0, 0, 1, 1}));
  // Stop let go of the clip, so the second Play had to prepare it again and reported that too.
  EXPECT_EQ(events.prepared, 2);
}

TEST_F(VideoPlayerTest, PauseHoldsTheFrameAndTime) {
  VideoPlayer* player = MakePlayer(RedClip());
  player->Play();
  world.Step(7);
  EXPECT_EQ(player->frame(), 3);
  player->Pause();
  double time = player->time();
  // Ten steps of pause must neither change the picture nor add to the time.
  EXPECT_EQ(StepFrames(*player, 10), std::vector<long>(10, 3));
  EXPECT_EQ(player->time(), time);
  EXPECT_TRUE(player->isPrepared());
  player->Play();
  // Step 7 was the first of the two that show frame 3, so one more is due before frame 4. A pause
  // that lost the part of a frame already played would give 3, 3.
  EXPECT_EQ(StepFrames(*player, 2), (std::vector<long>{3, 4}));
}

TEST_F(VideoPlayerTest, SettingTimeSeeks) {
  VideoPlayer* player = MakePlayer(RedClip());
  player->Play();
  world.Step(15);
  EXPECT_EQ(player->frame(), 7);
  // The new time reads back at once, while the picture follows with the next step.
  player->SetTime(0);
  EXPECT_EQ(player->time(), 0);
  EXPECT_EQ(StepFrames(*player, 3), (std::vector<long>{0, 0, 1}));

  player->SetTime(5.0 / 30);
  world.Step();
  EXPECT_EQ(player->frame(), 5);

  // A seek while paused shows its frame without playing on.
  player->Pause();
  // The step after the seek has to bring up frame 2 although the clock stands still, and the steps
  // after it must not move on.
  player->SetTime(2.0 / 30);
  EXPECT_EQ(StepFrames(*player, 3), (std::vector<long>{2, 2, 2}));
}

TEST_F(VideoPlayerTest, GameTimeFreezesAtTimeScaleZeroUnlessUnscaled) {
  VideoPlayer* scaled = MakePlayer(RedClip());
  VideoPlayer* unscaled = MakePlayer(RedClip());
  unscaled->timeUpdateMode = VideoTimeUpdateMode::UnscaledGameTime;
  scaled->Play();
  unscaled->Play();
  // Both players are at frame 1 after three steps. The six steps at scale 0 count only for the
  // unscaled one: nine steps in all, (9 - 1) / 2 = 4.
  world.Step(3);
  Time::SetTimeScale(0);
  world.Step(6);
  Time::SetTimeScale(1);
  EXPECT_EQ(scaled->frame(), 1);
  EXPECT_EQ(unscaled->frame(), 4);
}

TEST_F(VideoPlayerTest, TheTextureHoldsTheShownFrame) {
  VideoPlayer* red = MakePlayer(RedClip());
  VideoPlayer* blue = MakePlayer(BlueClip());
  // The renderer sits on the player's own object and is given no material here; the last checks
  // expect one that carries the player's texture.
  auto* renderer = red->sceneObject().AddComponent<MeshRenderer>();
  red->Play();
  blue->Play();
  world.Step(9);
  ASSERT_TRUE(red->texture());
  ASSERT_TRUE(blue->texture());
  EXPECT_EQ(red->texture()->width(), 64);
  EXPECT_EQ(red->texture()->height(), 48);
  // Compared with a tolerance, as the colours have been through encoding and decoding.
  EXPECT_TRUE(Near(SampleBase(red->texture()->image()), RedSpec().baseColor));
  EXPECT_TRUE(Near(SampleBase(blue->texture()->image()), BlueSpec().baseColor));
  // The number is read from the pixels, so this catches a texture that lags behind the index the
  // player reports.
  EXPECT_EQ(ReadTestClipFrameNumber(red->texture()->image()), red->frame());
  EXPECT_EQ(red->frame(), 4);
  ASSERT_TRUE(renderer->sharedMaterial);
  EXPECT_EQ(renderer->sharedMaterial->GetTexture("_MainTex"), red->texture());
}

TEST_F(VideoPlayerTest, MissingAndCorruptFilesAreErrorEvents) {
  std::string corrupt = ClipFolder() + "/corrupt.mp4";
  {
    // The inner scope closes the file, so its contents are on disk before a player opens it.
    std::ofstream out(corrupt, std::ios::binary);
    out << "this is not a video file, only some text";
  }
  std::string truncated = ClipFolder() + "/truncated.mp4";
  {
    std::ifstream in(RedClip(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(truncated, std::ios::binary);
    // Half of a real clip starts like a proper video, unlike the plain text above, and must fail
    // all the same.
    out << bytes.substr(0, bytes.size() / 2);
  }
  for (const std::string& url :
       {ClipFolder() + "/missing.mp4", corrupt, truncated, std::string()}) {
    SCOPED_TRACE(url);
    LogCapture log;
    // A record of its own for each url, so that the counts below belong to one player only.
    Events local;
    VideoPlayer* player = world.CreateWith<VideoPlayer>("Broken");
    player->url = url;
    local.Attach(*player);
    player->Play();
    world.Step(3);
    // Exactly one error over three steps: the player gives up and does not retry or report again.
    ASSERT_EQ(local.errors.size(), 1u);
    EXPECT_NE(local.errors[0].find("VideoPlayer cannot play"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogType::Error, "VideoPlayer cannot play"));
    EXPECT_EQ(local.prepared, 0);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), -1);
  }
}

TEST_F(VideoPlayerTest, PlayOnAwakeAndDestroyWhilePlaying) {
  SceneObject* object = world.Create("Auto");
  // Kept inactive while it is set up, so that the url and playOnAwake are in place when activation
  // wakes the player.
  object->SetActive(false);
  auto* player = object->AddComponent<VideoPlayer>();
  player->url = RedClip();
  player->playOnAwake = true;
  object->SetActive(true);
  world.Step(2);
  EXPECT_EQ(player->frame(), 0);
  // Destroyed in the middle of playback, without a Stop first.
  Destroy(object);
  world.Step(2);  // the decoder thread ends with the player
}

TEST_F(VideoPlayerTest, ContentNamesThePlayerAndItsFields) {
  RegisterVideoTypes(TypeRegistry::Global());
  // The JSON library turns a braced list of string-keyed pairs into an object; the extra braces
  // around the component make it the single element of an array.
  nlohmann::json description = {{"name", "Screen"},
                                {"components",
                                 {{{"type", "VideoPlayer"},
                                   {"url", "file://" + RedClip()},
                                   {"isLooping", true},
                                   {"playOnAwake", true},
                                   {"renderMode", "APIOnly"},
                                   {"timeUpdateMode", "UnscaledGameTime"}}}}};
  auto t = Template::FromJson(description, "Screen", "screen.json");
  ASSERT_NE(t, nullptr);
  SceneObject* object = Instantiate(t);
  auto* player = object->GetComponent<VideoPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->isLooping);
  EXPECT_EQ(player->renderMode, VideoRenderMode::APIOnly);
  EXPECT_EQ(player->timeUpdateMode, VideoTimeUpdateMode::UnscaledGameTime);
  world.Step(2);
  EXPECT_EQ(player->frame(), 0) << "played on awake from a file URL";
}

TEST(VideoPlayerUrl, FileUrlsBecomePaths) {
  // The file scheme and a localhost host are removed and extra leading slashes shrink to one,
  // while plain paths and http urls come back unchanged.
  struct Case {
    const char* url;
    const char* path;
  } cases[] = {
      {"/data/Bundles/a.mp4", "/data/Bundles/a.mp4"}, {"relative/a.mp4", "relative/a.mp4"},
      {"file:///data/a.mp4", "/data/a.mp4"},          {"file:////data/a.mp4", "/data/a.mp4"},
      {"file://localhost/data/a.mp4", "/data/a.mp4"}, {"http://host/a.mp4", "http://host/a.mp4"},
  };
  for (const Case& c : cases) EXPECT_EQ(VideoPlayer::PathFromUrl(c.url), c.path) << c.url;
}

}  // namespace
