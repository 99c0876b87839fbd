#include <gtest/gtest.h>

#include "engine/runtime/engine.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"

using engine::Time;

// One long frame moves the smoothed frame time only part of the way, even frames bring it
// back, and the time scale scales it like the plain frame time.
TEST(SmoothDeltaTime, FollowsTheFrameTimesWithoutJumping) {
  engine::testing::World world;
  world.engine().Step(0.02);
  EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.02f);
  world.engine().Step(0.12);
  float afterSpike = Time::smoothDeltaTime();
  EXPECT_GT(afterSpike, 0.02f);
  EXPECT_LT(afterSpike, 0.06f);
  for (int i = 0; i < 60; ++i) world.engine().Step(0.02);
  EXPECT_NEAR(Time::smoothDeltaTime(), 0.02f, 1e-4f);
  Time::SetTimeScale(0.5f);
  world.engine().Step(0.02);
  EXPECT_NEAR(Time::smoothDeltaTime(), 0.01f, 1e-4f);
  Time::SetTimeScale(0);
  world.engine().Step(0.02);
  EXPECT_EQ(Time::smoothDeltaTime(), 0.0f);
  Time::SetTimeScale(1);
}
