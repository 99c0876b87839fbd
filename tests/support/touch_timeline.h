// Scripted touches for gesture tests: a timeline of finger changes, played one frame per
// timeline frame into the gesture dispatcher as the frame's input step would hand them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/gestures/gesture_dispatcher.h"
#include "engine/input/input.h"
#include "engine/math/vector2.h"
#include "engine/testing/world.h"
#include "tests/support/world_frames.h"

namespace test_support {

// One change of one finger in a touch timeline; between keys a finger that is down is
// reported as stationary.
struct TouchKey {
  int finger;
  int frame;
  float x;
  float y;
  engine::TouchPhase phase;
};
inline TouchKey Down(int finger, int frame, float x, float y) {
  return {finger, frame, x, y, engine::TouchPhase::Began};
}
inline TouchKey Move(int finger, int frame, float x, float y) {
  return {finger, frame, x, y, engine::TouchPhase::Moved};
}
inline TouchKey Up(int finger, int frame, float x, float y) {
  return {finger, frame, x, y, engine::TouchPhase::Ended};
}
inline TouchKey Cancel(int finger, int frame, float x, float y) {
  return {finger, frame, x, y, engine::TouchPhase::Canceled};
}

// Steps `world` once for each timeline frame, from 0 to `extraFrames` after the last key,
// and hands the dispatcher that frame's touches. `frame` is the frame being played, for
// the listeners to read.
inline void PlayTouches(engine::testing::World& world, const std::vector<TouchKey>& keys,
                        int extraFrames, int& frame) {
  using engine::Touch;
  using engine::TouchPhase;
  int last = 0;
  for (const TouchKey& k : keys) last = std::max(last, k.frame);
  std::map<int, Touch> down;
  for (frame = 0; frame <= last + extraFrames; ++frame) {
    world.Step();
    std::vector<Touch> touches;
    std::map<int, bool> changed;
    for (const TouchKey& k : keys) {
      if (k.frame != frame) continue;
      Touch t;
      t.fingerId = k.finger;
      t.position = engine::Vector2(k.x, k.y);
      t.phase = k.phase;
      if (down.count(k.finger)) t.deltaPosition = t.position - down[k.finger].position;
      touches.push_back(t);
      changed[k.finger] = true;
      down[k.finger] = t;
    }
    for (auto& [finger, touch] : down) {
      if (changed.count(finger)) continue;
      Touch still = touch;
      still.phase = TouchPhase::Stationary;
      still.deltaPosition = engine::Vector2::zero();
      touches.push_back(still);
    }
    std::erase_if(down, [](const auto& entry) {
      return entry.second.phase == TouchPhase::Ended || entry.second.phase == TouchPhase::Canceled;
    });
    engine::GestureDispatcher::Instance()->ProcessTouches(touches);
  }
}

// "name@frame(x,y)" with the position rounded to whole pixels: one entry of a test's record
// of what the recognizers reported.
inline std::string Describe(const std::string& name, int frame, const engine::Vector2& at) {
  return name + "@" + std::to_string(frame) + "(" + std::to_string(std::lround(at.x)) + "," +
         std::to_string(std::lround(at.y)) + ")";
}

// The parts separated by blanks.
inline std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
  return out;
}

// Fixture of the gesture tests: a world stepping frames of `frameSeconds` from a clean
// input state, with the frame being played and the record of what the listeners reported.
class TouchTimelineFixture : public ::testing::Test {
 protected:
  explicit TouchTimelineFixture(double frameSeconds) : world(FramesOf(frameSeconds)) {
    engine::Input::Reset();
  }

  void Play(const std::vector<TouchKey>& keys, int extraFrames = 2) {
    PlayTouches(world, keys, extraFrames, frame);
  }
  void Record(const std::string& name, const engine::Vector2& at) {
    events.push_back(Describe(name, frame, at));
  }
  std::string Events() const { return Join(events); }

  engine::testing::World world;
  int frame = -1;
  std::vector<std::string> events;
};

// One case of a parameterised timeline test: the touches and the events they raise, as
// Events() writes them.
struct TouchTimelineCase {
  const char* name;
  std::vector<TouchKey> keys;
  const char* events;
};
inline std::string TouchTimelineCaseName(const ::testing::TestParamInfo<TouchTimelineCase>& info) {
  return info.param.name;
}

}  // namespace test_support
