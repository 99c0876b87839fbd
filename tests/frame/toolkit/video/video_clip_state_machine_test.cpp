/*
 * Tests the clip state machine with two fake players, one on "Movie" and one on "Spare", so that
 * prepares, first frames and clip ends happen when a test says so. A new clip is normally prepared
 * on the player behind; when that completes, the two swap positions and the new one plays, but the
 * old picture stays until a world.Step() sees the new player's first frame. Tests therefore go
 * through PlayState, CompletePrepare, ShowFirstFrame and Step in that order.
 */
#include "toolkit/video/video_clip_state_machine.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/paths.h"
#include "engine/platform/screen.h"
#include "engine/testing/world.h"
#include "tests/frame/toolkit/video/fake_clip_player.h"
#include "toolkit/video/clip_state.h"

using namespace engine;
using World = engine::testing::World;

namespace {

class VideoClipStateMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ClipPath depends on the screen width, so the width is fixed before states are compared by
    // path.
    Screen::SetResolution(1280, 800);
    master = world.Create("Movie");
    slave = world.Create("Spare");
    master->transform().SetPosition(Vector3(0, 0, 0));
    // The depth tells who is in front: z 0 is the front and z 10 the back, and the machine
    // exchanges them on a swap.
    slave->transform().SetPosition(Vector3(0, 0, 10));
    machine = master->AddComponent<VideoClipStateMachine>();
    machine->slavePlayerGameObj = slave;
    // The machine owns the players, and fakes keeps borrowed pointers by object name. A() and B()
    // throw until the machine has called this factory, so a test must step the world before it
    // uses them.
    machine->SetPlayerFactory([this](SceneObject& object) {
      auto player = std::make_unique<FakeClipPlayer>();
      fakes[object.name] = player.get();
      return player;
    });
    intro = ClipState("Intro", "ep/intro.mp4", "Loop", false);
    loop = ClipState("Loop", "ep/loop.mp4", true);
    react = ClipState("React", "ep/react.mp4", "Loop", false);
  }

  FakeClipPlayer& A() { return *fakes.at("Movie"); }
  FakeClipPlayer& B() { return *fakes.at("Spare"); }

  // Registers the three states and runs the first clip until it is shown on the spare
  // player, which is then in front.
  void StartShowingIntro() {
    // Leaves B in front and A behind, with one prepare and one play counted on B; the counts in
    // later tests build on that.
    machine->RegisterStates({intro, loop, react});
    world.Step();
    B().CompletePrepare();
    B().ShowFirstFrame();
    world.Step();
  }

  World world;
  SceneObject* master = nullptr;
  SceneObject* slave = nullptr;
  VideoClipStateMachine* machine = nullptr;
  std::map<std::string, FakeClipPlayer*> fakes;
  ClipState intro, loop, react;
};

TEST(ClipStatePath, PlaceholdersFollowTheScreenWidth) {
  World world;
  const std::string path =
      "InteractiveEpisode02{ldBundlePrefix}Package/sc_07/{ldPrefix}sc_07_01_intro.mp4";
  struct Case {
    int width;
    const char* resolved;
  } cases[] = {{1280, "InteractiveEpisode02LdPackage/sc_07/ld_sc_07_01_intro.mp4"},
               {1920, "InteractiveEpisode02HdPackage/sc_07/sc_07_01_intro.mp4"}};
  for (const Case& c : cases) {
    // The height is 1080 for both rows, so the width alone decides: 1280 gives "Ld" and "ld_",
    // 1920 gives "Hd" and an empty prefix.
    Screen::SetResolution(c.width, 1080);
    ClipState state("Intro", path, "Next", true);
    EXPECT_EQ(state.ClipPath(), Paths::PersistentDataPath() + "/Bundles/" + c.resolved);
    EXPECT_EQ(state.Name(), "Intro");
    EXPECT_EQ(state.NextClipName(), "Next");
    EXPECT_TRUE(state.IsLoop());
  }
  Screen::SetResolution(1280, 800);
  ClipState empty;
  EXPECT_TRUE(empty.ClipPath().empty());
  EXPECT_FALSE(empty.NextClipName().has_value());
  EXPECT_FALSE(ClipState("A", "a.mp4").IsLoop());
  // In C++ a string literal converts to bool in preference to std::string, so the constructors
  // have to keep "B" from being taken as the looping flag.
  ClipState chained("A", "a.mp4", "B");
  EXPECT_EQ(chained.NextClipName(), "B");
  EXPECT_FALSE(chained.IsLoop()) << "a literal next name is not a looping flag";
}

TEST_F(VideoClipStateMachineTest, FirstStatePlaysAtTheFirstFrameOrAtOnce) {
  machine->RegisterStates({intro, loop});
  EXPECT_FALSE(machine->isStarted());
  world.Step();
  ASSERT_TRUE(machine->isStarted());
  EXPECT_EQ(B().prepareCalls, 1) << "prepared on the spare player";
  EXPECT_EQ(B().url(), intro.ClipPath());
  EXPECT_TRUE(machine->IsPreparing(&B()));
  EXPECT_EQ(machine->currentState()->Name(), "Intro");

  // After the first frame, registering plays at once.
  machine->RegisterStates({react});
  // The intro is still being prepared on B; the new request replaces it there instead of waiting.
  EXPECT_EQ(B().url(), react.ClipPath());
  EXPECT_EQ(machine->currentState()->Name(), "React");
}

TEST_F(VideoClipStateMachineTest, WithoutAutomaticPlayNothingStarts) {
  machine->RegisterStates(false, {intro, loop});
  world.Step(2);
  EXPECT_EQ(A().prepareCalls + B().prepareCalls, 0);
  // The argument false turns off the automatic start, not the machine: an explicit PlayState still
  // works.
  machine->PlayState("Loop");
  EXPECT_EQ(B().url(), loop.ClipPath());
  EXPECT_TRUE(B().looping);
}

TEST_F(VideoClipStateMachineTest, APreparedClipSwapsInAndShowsFromItsFirstFrame) {
  machine->RegisterStates({intro, loop});
  world.Step();
  B().CompletePrepare();
  // Roles and positions swap at once; the old picture stays until the new first frame.
  EXPECT_EQ(machine->currentMediaPlayer()->videoPlayer.get(), &B());
  EXPECT_EQ(slave->transform().position(), Vector3(0, 0, 0));
  EXPECT_EQ(master->transform().position(), Vector3(0, 0, 10));
  EXPECT_EQ(B().playCalls, 1);
  // Turned on by hand, as A has not shown a clip yet; this makes it visible when the machine
  // switches the old picture off.
  A().renderer = true;
  world.Step(3);
  EXPECT_TRUE(A().renderer);
  EXPECT_EQ(A().stopCalls, 0);
  B().ShowFirstFrame();
  world.Step();
  EXPECT_TRUE(B().renderer);
  EXPECT_FALSE(A().renderer);
  EXPECT_EQ(A().stopCalls, 1);
  EXPECT_FALSE(machine->IsPreparing(&B()));
}

TEST_F(VideoClipStateMachineTest, ReplayingThePlayingClipRestartsIt) {
  StartShowingIntro();
  machine->PlayState("Intro");
  // Restarting means one seek on the player in front. The single prepare counted below is the one
  // from StartShowingIntro.
  EXPECT_EQ(B().setTimeCalls, 1);
  EXPECT_EQ(A().prepareCalls + B().prepareCalls, 1);
  EXPECT_EQ(machine->currentMediaPlayer()->videoPlayer.get(), &B());
}

TEST_F(VideoClipStateMachineTest, ASecondRequestWhilePreparingReturns) {
  StartShowingIntro();
  machine->PlayState("React");
  machine->PlayState("React");
  EXPECT_EQ(A().prepareCalls, 1);
  EXPECT_EQ(A().url(), react.ClipPath());
}

TEST_F(VideoClipStateMachineTest, AChangeAskedBeforeTheFirstPictureIsNotLostWithIt) {
  machine->RegisterStates({intro, loop, react});
  world.Step();
  B().CompletePrepare();  // the intro swaps in front and waits for its first picture
  // The request goes to A, which is behind, while B still waits for its first frame. When that
  // frame comes, the machine normally stops the player behind; doing so here would throw away the
  // newer clip.
  machine->PlayState("React");
  ASSERT_TRUE(machine->IsPreparing(&A()));
  B().ShowFirstFrame();
  world.Step();
  EXPECT_EQ(A().stopCalls, 0) << "the player behind prepares the newer clip";
  EXPECT_TRUE(machine->IsPreparing(&A()));
  A().CompletePrepare();
  A().ShowFirstFrame();
  world.Step();
  EXPECT_EQ(machine->currentMediaPlayer()->videoPlayer.get(), &A());
  EXPECT_EQ(A().url(), react.ClipPath());
  EXPECT_TRUE(A().playing);
  EXPECT_TRUE(A().renderer);
  EXPECT_FALSE(B().renderer);
  EXPECT_EQ(B().stopCalls, 1);
}

TEST_F(VideoClipStateMachineTest, ClipEndsChainLoopOrHide) {
  StartShowingIntro();
  // Intro ends: its successor "Loop" is prepared on the other player.
  B().EndPass();
  // The state changes when the successor is requested, before its clip is ready.
  EXPECT_EQ(machine->currentState()->Name(), "Loop");
  EXPECT_EQ(A().url(), loop.ClipPath());
  EXPECT_TRUE(A().looping);
  A().CompletePrepare();
  A().ShowFirstFrame();
  world.Step();
  // A loop without a successor goes on looping: its ends change nothing.
  A().EndPass();
  A().EndPass();
  EXPECT_EQ(B().prepareCalls, 1);
  EXPECT_TRUE(A().renderer);

  // An unregistered successor hides the picture only with the flag.
  machine->RegisterStates(false, {ClipState("Orphan", "ep/orphan.mp4", "Nowhere", false)});
  // A is in front, so the orphan clip goes to B, which makes B the shown player for the checks
  // that follow.
  machine->PlayState("Orphan");
  B().CompletePrepare();
  B().ShowFirstFrame();
  world.Step();
  B().EndPass();
  EXPECT_TRUE(B().renderer);
  machine->SetDisableRendererWhenClipEnd(true);
  B().EndPass();
  EXPECT_FALSE(B().renderer);
}

TEST_F(VideoClipStateMachineTest, OnlyTheShownPlayersEndCounts) {
  StartShowingIntro();
  machine->PlayState("React");
  A().CompletePrepare();  // A in front now, B still shows until A's first frame
  B().EndPass();          // the old clip ends meanwhile
  EXPECT_EQ(machine->currentState()->Name(), "React");
  EXPECT_EQ(B().prepareCalls, 1);
}

TEST_F(VideoClipStateMachineTest, PauseAndResumeActOnTheShownPlayer) {
  StartShowingIntro();
  machine->Pause();
  EXPECT_EQ(B().pauseCalls, 1);
  EXPECT_FALSE(B().playing);
  machine->Resume();
  EXPECT_TRUE(B().playing);
  machine->Resume();  // no Pause before it
  // One play comes from the intro and one from the first Resume; the second Resume adds none.
  EXPECT_EQ(B().playCalls, 2);

  machine->Stop();
  EXPECT_FALSE(A().renderer);
  EXPECT_FALSE(B().renderer);
  machine->Resume();
  EXPECT_FALSE(B().playing);
}

TEST_F(VideoClipStateMachineTest, APreparedNextClipSwapsLikeAPrepare) {
  StartShowingIntro();
  // The back player already holds the clip, prepared and idle.
  A().urlValue = react.ClipPath();
  A().prepared = true;
  machine->PlayState("React");
  EXPECT_EQ(machine->currentMediaPlayer()->videoPlayer.get(), &A());
  EXPECT_EQ(master->transform().position(), Vector3(0, 0, 0));
  EXPECT_EQ(A().playCalls, 1);
  EXPECT_EQ(A().prepareCalls, 0);
  machine->Pause();
  EXPECT_EQ(A().pauseCalls, 1) << "the player in front is paused";
}

TEST_F(VideoClipStateMachineTest, PauseHoldsAChangeOfClip) {
  StartShowingIntro();
  machine->PlayState("React");
  machine->Pause();
  A().CompletePrepare();
  EXPECT_FALSE(A().playing) << "a clip prepared under a popup waits";
  machine->Resume();
  EXPECT_TRUE(A().playing);
}

TEST_F(VideoClipStateMachineTest, StopThenPlayAgainAndLatePreparesAreIgnored) {
  machine->RegisterStates({intro, loop});
  world.Step();
  ASSERT_TRUE(machine->IsPreparing(&B()));
  machine->Stop();
  EXPECT_TRUE(machine->isStopped());
  EXPECT_FALSE(machine->IsPreparing(&B()));

  // The clip that was preparing can play again.
  machine->PlayState("Intro");
  // Stop cleared the preparing state; had it remained, this request would count as a repeat and be
  // ignored.
  EXPECT_EQ(B().prepareCalls, 2);
  A().CompletePrepare();  // nobody asked A to prepare
  EXPECT_EQ(A().playCalls, 0);
  // A stays in front, because a completed prepare leads to a swap just when the machine asked for
  // it.
  EXPECT_EQ(machine->currentMediaPlayer()->videoPlayer.get(), &A());

  // A prepare that completes after Stop changes nothing.
  machine->Stop();
  B().CompletePrepare();
  EXPECT_EQ(machine->currentMediaPlayer()->videoPlayer.get(), &A());
  EXPECT_EQ(B().playCalls, 0);
}

TEST_F(VideoClipStateMachineTest, AnIdleClipInFrontIsPreparedAgain) {
  StartShowingIntro();
  // Stopped, the clip in front is neither preparing, playing nor prepared.
  machine->Stop();
  // The clip belongs to the player in front, so it is prepared again in place. A swap would bring
  // forward the other player, which does not hold this clip.
  machine->PlayState("Intro");
  EXPECT_EQ(B().prepareCalls, 2);
  B().CompletePrepare();
  EXPECT_EQ(machine->currentMediaPlayer()->videoPlayer.get(), &B()) << "no swap";
  B().ShowFirstFrame();
  world.Step();
  EXPECT_TRUE(B().renderer);
  EXPECT_FALSE(A().renderer);
  EXPECT_EQ(slave->transform().position(), Vector3(0, 0, 0));
}

TEST_F(VideoClipStateMachineTest, BadRequestsChangeNothing) {
  LogCapture log;
  // The machine has no current player yet, so the request is logged and dropped.
  machine->PlayState(intro);  // before the first frame
  EXPECT_TRUE(log.Contains(LogType::Error, "Cannot play Clip State: the current media player"));
  machine->RegisterStates({});
  EXPECT_TRUE(log.Contains(LogType::Error, "at least one Clip State"));

  StartShowingIntro();
  machine->PlayState(nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Cannot play Clip State: Clip State is null."));
  // A null state is logged, while an unknown name throws; both leave the current state and the
  // players as they were.
  EXPECT_THROW(machine->PlayState("Missing"), UnknownClipStateError);
  EXPECT_EQ(machine->currentState()->Name(), "Intro");
  EXPECT_EQ(A().prepareCalls, 0);
}

}  // namespace
