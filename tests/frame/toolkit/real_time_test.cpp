/*
 * Checks a clock that creates its own holder object on first use and follows unscaled time frame
 * by frame. Its time stays fixed within a frame, is already current in the input phase, and yields
 * a background gap whole. The tests move a manual clock, by steps or directly, and so know the
 * expected values.
 */
#include "toolkit/real_time.h"

#include <gtest/gtest.h>

#include "engine/core/stage.h"
#include "engine/runtime/engine.h"
#include "engine/testing/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace {

using World = engine::testing::World;

constexpr float kFrame = 1.0f / 60.0f;

class RealTimeTest : public ::testing::Test {
 protected:
  RealTimeTest() { world.Step(3); }  // start-up time is not 0

  // The cast relies on the test world running on a manual clock.
  engine::ManualClock& clock() { return static_cast<engine::ManualClock&>(world.engine().clock()); }

  World world;
};

TEST_F(RealTimeTest, CreatedOnFirstUseWithNoDeltaThenFollowsTheFrames) {
  const float created = engine::Time::realtimeSinceStartup();
  // This read is what creates the clock; with no earlier frame to compare, its delta is 0.
  EXPECT_EQ(RealTime::deltaTime(), 0.0f);
  EXPECT_EQ(RealTime::time(), created);
  engine::SceneObject* holder = engine::SceneObject::Find("_RealTime");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->scene(), &world.stage().persistentScene());

  world.Step();
  EXPECT_NEAR(RealTime::deltaTime(), kFrame, 1e-5);
  EXPECT_EQ(RealTime::time(), engine::Time::realtimeSinceStartup());

  // Scaled time stopped (a modal window) leaves the real clock running.
  engine::Time::SetTimeScale(0);
  world.Step();
  EXPECT_NEAR(RealTime::deltaTime(), kFrame, 1e-5);
  EXPECT_EQ(engine::FindObjectsOfType<RealTime>().size(), 1u);
}

TEST_F(RealTimeTest, EveryReadInOneFrameSeesTheSameTime) {
  world.Step();
  const float first = RealTime::time();
  clock().Advance(0.5);
  EXPECT_EQ(RealTime::time(), first);
}

TEST_F(RealTimeTest, TouchesHandledBeforeUpdateSeeThisFramesTime) {
  RealTime::time();
  // Real time is not negative here, so -1 would reveal a hook that never ran. The hook holds a
  // reference to this local, so frames may run only while it is in scope.
  float atInput = -1;
  world.engine().AddPhaseHook(engine::FramePhase::Input, [&] { atInput = RealTime::time(); });
  world.Step();
  EXPECT_EQ(atInput, engine::Time::realtimeSinceStartup());
  EXPECT_NEAR(RealTime::deltaTime(), kFrame, 1e-5);
}

TEST_F(RealTimeTest, TheFrameAfterABackgroundGapYieldsTheWholeGap) {
  // The first use must come before the gap, or there would be no earlier time to measure it from.
  RealTime::time();
  world.Step();
  world.engine().SetApplicationPaused(true);
  clock().Advance(10);
  world.engine().SetApplicationPaused(false);
  world.Step();
  EXPECT_NEAR(RealTime::deltaTime(), 10.0f + kFrame, 1e-3);  // not clamped like Time
}

TEST_F(RealTimeTest, ADestroyedClockIsMadeAgain) {
  RealTime::time();
  // Destroyed at once rather than later, so the next line can already expect no holder.
  engine::DestroyImmediate(engine::SceneObject::Find("_RealTime"));
  EXPECT_EQ(engine::SceneObject::Find("_RealTime"), nullptr);
  EXPECT_EQ(RealTime::deltaTime(), 0.0f);
  EXPECT_NE(engine::SceneObject::Find("_RealTime"), nullptr);
}

}  // namespace
