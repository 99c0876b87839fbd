// Runs a routine to its end in a test world, waiting in real time too: network and disk
// work finish on other threads while headless frames take no time.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/stage.h"
#include "engine/testing/world.h"

namespace test_support {

class RoutineRunner : public engine::Behaviour {
 public:
  bool done = false;
  engine::Routine Run(engine::Routine inner) {
    co_await std::move(inner);
    done = true;
  }
};

// Fails the test when the routine has not ended within maxFrames frames.
inline void RunToEnd(engine::testing::World& world, engine::Routine routine,
                     int maxFrames = 20000) {
  RoutineRunner* runner = world.CreateWith<RoutineRunner>("runner");
  runner->StartRoutine(runner->Run(std::move(routine)));
  EXPECT_TRUE(world.RunUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return runner->done;
      },
      maxFrames));
  engine::Destroy(&runner->sceneObject());
}

}  // namespace test_support
