// Test worlds stepping frames of a chosen length: with a power-of-two fraction of a second
// the game and real times of every frame stay exact in float.
#pragma once

#include "engine/testing/world.h"

namespace test_support {

inline engine::testing::WorldOptions FramesOf(double frameDelta) {
  engine::testing::WorldOptions options;
  options.frameDelta = frameDelta;
  return options;
}

}  // namespace test_support
