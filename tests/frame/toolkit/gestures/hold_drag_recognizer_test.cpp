#include "toolkit/gestures/hold_drag_recognizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/stage.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/input/input.h"
#include "engine/testing/world.h"
#include "tests/support/touch_timeline.h"
#include "toolkit/real_time.h"

using namespace engine;
using namespace test_support;

namespace {

// 1/64 s frames keep real time exact in float: frame f of a timeline runs at (f + 1) / 64,
// so a 0.1 s hold from a touch-down at frame d is reached at frame d + 7.
constexpr double kFrame = 1.0 / 64.0;

class HoldDragTest : public TouchTimelineFixture {
 protected:
  HoldDragTest() : TouchTimelineFixture(kFrame) {
    RealTime::time();  // the clock exists before the first touch
    drag = std::make_shared<HoldDragRecognizer>(0.1f);
    drag->gestureRecognizedEvent.Add([this](HoldDragRecognizer& r) {
      Record("rec" + std::to_string(static_cast<int>(r.state())), r.touchLocation());
    });
    drag->gestureCompleteEvent.Add([this](HoldDragRecognizer& r) {
      std::ostringstream d;
      d << Describe("done", frame, r.touchLocation())
        << "d=" << std::round(r.lastTouchDuration * 64) << "/64";
      events.push_back(d.str());
    });
  }

  std::shared_ptr<HoldDragRecognizer> drag;
};

using TimelineCase = TouchTimelineCase;

class HoldDragTimelineTest : public HoldDragTest,
                             public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(HoldDragTimelineTest, RaisesTheExpectedEvents) {
  GestureDispatcher::AddGestureRecognizer(drag);
  Play(GetParam().keys);
  EXPECT_EQ(Events(), GetParam().events);
  // Whatever happened, the recognizer is idle and takes the next press.
  EXPECT_EQ(drag->state(), GestureRecognizerState::Possible);
  EXPECT_EQ(drag->lastTouchDuration, 0.0f);
  events.clear();
  Play({Down(0, 0, 5, 5), Up(0, 1, 5, 5)});
  EXPECT_EQ(Events(), "rec1@0(5,5) done@1(0,0)d=0/64");
}

INSTANTIATE_TEST_SUITE_P(
    Timelines, HoldDragTimelineTest,
    ::testing::Values(
        TimelineCase{"LiftedBeforeTheHoldTime",
                     {Down(0, 0, 100, 100), Up(0, 3, 100, 100)},
                     "rec1@0(100,100) done@3(0,0)d=0/64"},
        TimelineCase{"HeldHalfASecond",
                     {Down(0, 0, 100, 100), Up(0, 32, 100, 100)},
                     "rec1@0(100,100) rec3@7(100,100) done@32(0,0)d=32/64"},
        TimelineCase{"MovesBeforeTheHoldTimeAreNotReported",
                     {Down(0, 0, 100, 100), Move(0, 2, 110, 100), Move(0, 5, 120, 100),
                      Move(0, 9, 130, 100), Move(0, 10, 140, 100), Up(0, 12, 140, 100)},
                     "rec1@0(100,100) rec3@7(120,100) rec3@9(130,100) rec3@10(140,100) "
                     "done@12(0,0)d=12/64"},
        TimelineCase{"SecondFingerIsIgnored",
                     {Down(0, 0, 100, 100), Down(1, 2, 300, 100), Move(1, 9, 320, 100),
                      Up(1, 11, 320, 100), Move(0, 12, 110, 100), Up(0, 14, 110, 100)},
                     "rec1@0(100,100) rec3@7(100,100) rec3@12(110,100) done@14(0,0)d=14/64"},
        TimelineCase{"CancelledDragEnds",
                     {Down(0, 0, 100, 100), Move(0, 9, 130, 100), Cancel(0, 10, 130, 100)},
                     "rec1@0(100,100) rec3@7(100,100) rec3@9(130,100) done@10(0,0)d=10/64"},
        TimelineCase{"CancelledBeforeTheHoldTime",
                     {Down(0, 0, 100, 100), Cancel(0, 2, 100, 100)},
                     "rec1@0(100,100) done@2(0,0)d=0/64"},
        // The first press's timer must not recognize the second press early.
        TimelineCase{
            "NewPressRightAfterALift",
            {Down(0, 0, 100, 100), Up(0, 3, 100, 100), Down(0, 4, 200, 100), Up(0, 20, 200, 100)},
            "rec1@0(100,100) done@3(0,0)d=0/64 rec1@4(200,100) rec3@11(200,100) "
            "done@20(0,0)d=16/64"}),
    TouchTimelineCaseName);

TEST_F(HoldDragTest, TouchesStayAvailableToLaterRecognizers) {
  auto second = std::make_shared<HoldDragRecognizer>(0.1f);
  int seen = 0;
  second->gestureRecognizedEvent.Add([&seen](HoldDragRecognizer&) { ++seen; });
  GestureDispatcher::AddGestureRecognizer(drag);
  GestureDispatcher::AddGestureRecognizer(second);
  Play({Down(0, 0, 100, 100), Up(0, 1, 100, 100)});
  EXPECT_EQ(seen, 1);
}

TEST_F(HoldDragTest, ZeroHoldRecognizesAtTouchDown) {
  drag->minimumPressDuration = 0;
  GestureDispatcher::AddGestureRecognizer(drag);
  Play({Down(0, 0, 100, 100), Move(0, 1, 110, 100), Up(0, 2, 110, 100)});
  EXPECT_EQ(Events(), "rec1@0(100,100) rec3@0(100,100) rec3@1(110,100) done@2(0,0)d=2/64");
}

class Owner : public Behaviour {};

TEST_F(HoldDragTest, OwnerDestroyedDuringTheHoldSilencesItAndFreesItForTheNextOwner) {
  Owner* owner = world.CreateWith<Owner>("slider");
  GestureDispatcher::AddGestureRecognizer(drag, owner);
  Play({Down(0, 0, 100, 100)}, 0);
  Destroy(owner);
  world.Step(20);
  EXPECT_EQ(Events(), "rec1@0(100,100)");
  EXPECT_EQ(drag->state(), GestureRecognizerState::Possible);

  events.clear();
  GestureDispatcher::AddGestureRecognizer(drag);
  Play({Down(0, 0, 100, 100), Up(0, 8, 100, 100)});
  EXPECT_EQ(Events(), "rec1@0(100,100) rec3@7(100,100) done@8(0,0)d=8/64");
}

TEST_F(HoldDragTest, RemovedMidDragAcceptsTheNextPress) {
  GestureDispatcher::AddGestureRecognizer(drag);
  Play({Down(0, 0, 100, 100), Move(0, 8, 110, 100)}, 0);
  GestureDispatcher::RemoveGestureRecognizer(drag);
  EXPECT_EQ(drag->state(), GestureRecognizerState::Possible);

  events.clear();
  GestureDispatcher::AddGestureRecognizer(drag);
  Play({Down(0, 0, 50, 50), Up(0, 1, 50, 50)});
  EXPECT_EQ(Events(), "rec1@0(50,50) done@1(0,0)d=0/64");
}

}  // namespace
