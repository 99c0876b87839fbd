/*
 * Plays scripted touches through the gesture dispatcher and compares the events that the tap, long
 * press and pan recognizers raise, each written as name@frame(x,y). The timeline cases cover
 * timing and distance limits and several fingers. The other tests cover the dispatcher itself:
 * claimed touches, registration order, owners that are destroyed, and removal in the middle of a
 * dispatch or a gesture. A recognizer hears nothing until it is added to the dispatcher, so each
 * test registers its recognizers before it plays touches.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/gestures/long_press_recognizer.h"
#include "engine/gestures/pan_recognizer.h"
#include "engine/gestures/tap_recognizer.h"
#include "engine/input/input.h"
#include "engine/testing/world.h"
#include "tests/support/touch_timeline.h"

using namespace engine;
using namespace test_support;
using World = engine::testing::World;

namespace {

// 1/16 s frames keep real time exact in float: frame f of a timeline runs at (f + 1) / 16.
constexpr double kFrame = 1.0 / 16.0;

class GesturesTest : public TouchTimelineFixture {
 protected:
  GesturesTest() : TouchTimelineFixture(kFrame) {}

  // Registers the three standard recognizers in the order tap, long press, pan, each
  // writing its events to `events`.
  void ListenToAll() {
    // Registration order matters to the expected strings: when one lift ends several gestures,
    // their events appear as tap, longEnd, panEnd.
    tap = std::make_shared<TapRecognizer>();
    longPress = std::make_shared<LongPressRecognizer>();
    pan = std::make_shared<PanRecognizer>();
    // The listeners capture the fixture and not the shared pointer, so a recognizer does not keep
    // itself alive through its own event.
    tap->gestureRecognizedEvent.Add([this](TapRecognizer& r) { Record("tap", r); });
    longPress->gestureRecognizedEvent.Add([this](LongPressRecognizer& r) { Record("long", r); });
    longPress->gestureCompleteEvent.Add([this](LongPressRecognizer& r) { Record("longEnd", r); });
    pan->gestureRecognizedEvent.Add([this](PanRecognizer& r) { Record("pan", r); });
    pan->gestureCompleteEvent.Add([this](PanRecognizer& r) { Record("panEnd", r); });
    GestureDispatcher::AddGestureRecognizer(tap);
    GestureDispatcher::AddGestureRecognizer(longPress);
    GestureDispatcher::AddGestureRecognizer(pan);
  }

  // Takes the base class so that one helper serves all three recognizers, and passes on the
  // location the recognizer reports at the time of the event.
  void Record(const char* name, GestureRecognizer& r) {
    TouchTimelineFixture::Record(name, r.touchLocation());
  }

  // Stay null until ListenToAll runs; tests that use their own recognizers leave them so.
  std::shared_ptr<TapRecognizer> tap;
  std::shared_ptr<LongPressRecognizer> longPress;
  std::shared_ptr<PanRecognizer> pan;
};

using TimelineCase = TouchTimelineCase;

// The limits can be read from the cases. A lift after 16 frames, 16/16 = 1 s, still taps, and one
// after 17 does not. Moving 9 units from the touch-down is no pan, while moving 10 is. With two
// fingers the pan reports the midpoint, so x = 100 and x = 300 give 200.
class GestureTimelineTest : public GesturesTest,
                            public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(GestureTimelineTest, RaisesTheExpectedEvents) {
  ListenToAll();
  // All three recognizers see the same touches and none shuts out the others, so a single touch
  // can give a long press, a pan and a tap.
  Play(GetParam().keys);
  EXPECT_EQ(Events(), GetParam().events);
  // Every gesture ended, so each recognizer is ready for the next touch.
  for (GestureRecognizer* r : {static_cast<GestureRecognizer*>(tap.get()),
                               static_cast<GestureRecognizer*>(longPress.get()),
                               static_cast<GestureRecognizer*>(pan.get())}) {
    // A recognizer left in another state, or still holding a touch, would spoil the next gesture
    // even if the events of this one were right.
    EXPECT_EQ(r->state(), GestureRecognizerState::Possible);
    EXPECT_TRUE(r->trackedTouches().empty());
  }
}

// Frame f runs at (f + 1) / 16 s: the long press is due 8 frames after its touch-down.
INSTANTIATE_TEST_SUITE_P(
    Timelines, GestureTimelineTest,
    ::testing::Values(
        TimelineCase{"QuickTap", {Down(0, 0, 100, 100), Up(0, 2, 102, 100)}, "tap@2(102,100)"},
        TimelineCase{"SlowTapWithinLimit",
                     {Down(0, 0, 100, 100), Up(0, 15, 100, 100)},
                     "long@8(100,100) tap@15(100,100) longEnd@15(100,100)"},
        TimelineCase{"TapAtExactlyTheMaximumDuration",
                     {Down(0, 0, 100, 100), Up(0, 16, 100, 100)},
                     "long@8(100,100) tap@16(100,100) longEnd@16(100,100)"},
        TimelineCase{"TooSlowForATap",
                     {Down(0, 0, 100, 100), Up(0, 17, 100, 100)},
                     "long@8(100,100) longEnd@17(100,100)"},
        TimelineCase{"Hold",
                     {Down(0, 0, 100, 100), Up(0, 30, 100, 100)},
                     "long@8(100,100) longEnd@30(100,100)"},
        TimelineCase{"HoldThenDrag",
                     {Down(0, 0, 100, 100), Move(0, 13, 110, 100), Move(0, 14, 120, 100),
                      Move(0, 15, 130, 100), Up(0, 20, 130, 100)},
                     "long@8(100,100) pan@13(110,100) pan@14(120,100) pan@15(130,100) "
                     "longEnd@20(130,100) panEnd@20(130,100)"},
        TimelineCase{"OneTouchMakesAllThree",
                     {Down(0, 0, 100, 100), Move(0, 9, 120, 100), Up(0, 10, 120, 100)},
                     "long@8(100,100) pan@9(120,100) tap@10(120,100) longEnd@10(120,100) "
                     "panEnd@10(120,100)"},
        TimelineCase{"MovingBeforeTheHoldTimeFailsTheLongPress",
                     {Down(0, 0, 100, 100), Move(0, 2, 111, 100), Up(0, 20, 111, 100)},
                     "pan@2(111,100) panEnd@20(111,100)"},
        TimelineCase{"SmallMovesAreNeitherPanNorFailure",
                     {Down(0, 0, 100, 100), Move(0, 2, 109, 100), Up(0, 12, 109, 100)},
                     "long@8(109,100) tap@12(109,100) longEnd@12(109,100)"},
        TimelineCase{
            "TwoFingers",
            {Down(0, 0, 100, 100), Down(1, 1, 300, 100), Move(0, 2, 100, 110), Move(1, 2, 300, 110),
             Move(0, 3, 100, 120), Move(1, 3, 300, 120), Up(0, 4, 100, 120), Up(1, 5, 300, 120)},
            "pan@2(200,110) pan@3(200,120) tap@4(100,120) panEnd@5(300,120)"},
        TimelineCase{"SecondFingerJoiningIsNotAPan",
                     {Down(0, 0, 100, 100), Down(1, 1, 300, 100), Move(1, 2, 302, 100),
                      Up(0, 3, 100, 100), Up(1, 3, 302, 100)},
                     "tap@3(100,100)"},
        TimelineCase{"OneOfTwoFingersLiftingIsNotAPan",
                     {Down(0, 0, 100, 100), Down(1, 0, 300, 100), Up(1, 1, 300, 100),
                      Move(0, 2, 105, 100), Up(0, 3, 105, 100)},
                     "tap@3(105,100)"},
        TimelineCase{
            "ThirdFingerIsNotFollowedByThePan",
            {Down(0, 0, 100, 100), Down(1, 0, 300, 100), Down(2, 1, 500, 500), Move(2, 2, 900, 900),
             Up(2, 3, 900, 900), Up(0, 4, 100, 100), Up(1, 4, 300, 100)},
            "tap@4(100,100)"},
        TimelineCase{
            "TapThatStraysTooFarAndComesBack",
            {Down(0, 0, 100, 100), Move(0, 1, 250, 100), Move(0, 2, 100, 100), Up(0, 3, 100, 100)},
            "pan@1(250,100) pan@2(100,100) panEnd@3(100,100)"},
        TimelineCase{"LiftTooFarFromTheTouchDown", {Down(0, 0, 100, 100), Up(0, 1, 201, 100)}, ""},
        TimelineCase{"CancelledTouchEndsGesturesButIsNoTap",
                     {Down(0, 0, 100, 100), Move(0, 9, 130, 100), Cancel(0, 10, 130, 100)},
                     "long@8(100,100) pan@9(130,100) longEnd@10(130,100) panEnd@10(130,100)"},
        TimelineCase{
            "SecondTapAfterTheFirst",
            {Down(0, 0, 100, 100), Up(0, 1, 100, 100), Down(0, 3, 400, 300), Up(0, 4, 400, 300)},
            "tap@1(100,100) tap@4(400,300)"}),
    TouchTimelineCaseName);

// Records what the dispatcher hands it; claims the touches when told to.
class Probe : public GestureRecognizer {
 public:
  // With true the probe claims the touches it is offered, which keeps them from recognizers added
  // later.
  explicit Probe(bool claims) : claims(claims) {}
  bool claims;
  std::vector<std::string> calls;
  bool TouchesBegan(const std::vector<Touch>& touches) override {
    for (const Touch& t : touches) {
      calls.push_back("began" + std::to_string(t.fingerId));
      // Without tracking the touch here, the probe could not count on being told of its later
      // moves and its end.
      Track(t);
    }
    // The result is the claim: true ends the offer of these touches, false passes them on to the
    // next recognizer.
    return claims;
  }
  void TouchesMoved(const std::vector<Touch>& touches) override {
    for (const Touch& t : touches) calls.push_back("moved" + std::to_string(t.fingerId));
  }
  void TouchesEnded(const std::vector<Touch>& touches) override {
    for (const Touch& t : touches) calls.push_back("ended" + std::to_string(t.fingerId));
  }
};

// The claimer stands between two others, so the test shows both sides: a recognizer added earlier
// keeps its touches, and one added later gets none.
TEST_F(GesturesTest, ClaimedTouchesAreNotOfferedToLaterRecognizers) {
  auto before = std::make_shared<Probe>(false);
  auto claimer = std::make_shared<Probe>(true);
  auto after = std::make_shared<Probe>(false);
  for (auto& p : {before, claimer, after}) GestureDispatcher::AddGestureRecognizer(p);

  Play({Down(0, 0, 10, 10), Move(0, 1, 20, 10), Up(0, 2, 20, 10)});

  // The claim does not take the touch away from a recognizer that saw it first; it still receives
  // the move and the end.
  EXPECT_EQ(Join(before->calls), "began0 moved0 ended0");
  EXPECT_EQ(Join(claimer->calls), "began0 moved0 ended0");
  // Not even the move or the end arrives, because this probe was never offered the start of the
  // touch.
  EXPECT_EQ(Join(after->calls), "");
}

TEST_F(GesturesTest, UnclaimedTouchesReachEveryRecognizerInRegistrationOrder) {
  std::vector<std::string> order;
  std::vector<std::shared_ptr<TapRecognizer>> taps;
  for (int i = 0; i < 3; ++i) {
    taps.push_back(std::make_shared<TapRecognizer>());
    // The index is captured by value, so each listener keeps its own number, while the list is
    // shared by reference.
    taps.back()->gestureRecognizedEvent.Add(
        [&order, i](TapRecognizer&) { order.push_back(std::to_string(i)); });
    GestureDispatcher::AddGestureRecognizer(taps.back());
  }
  // If the second add counted, the result would be "0 1 2 0", or "1 2 0" if it moved the
  // recognizer to the end.
  GestureDispatcher::AddGestureRecognizer(taps[0]);  // a second add changes nothing

  Play({Down(0, 0, 10, 10), Up(0, 1, 10, 10)});

  EXPECT_EQ(Join(order), "0 1 2");
}

// Has no behaviour of its own; it only gives recognizers and listeners a lifetime to be tied to.
class Owner : public Behaviour {};

TEST_F(GesturesTest, RecognizerOfADestroyedOwnerGetsNoMoreTouches) {
  Owner* owner = world.CreateWith<Owner>("button");
  auto ownedTap = std::make_shared<TapRecognizer>();
  int taps = 0;
  ownedTap->gestureRecognizedEvent.Add([&taps](TapRecognizer&) { ++taps; });
  // The second argument ties the registration to the owner: when the owner is destroyed, the
  // dispatcher drops the recognizer without an explicit removal.
  GestureDispatcher::AddGestureRecognizer(ownedTap, owner);
  Play({Down(0, 0, 10, 10), Up(0, 1, 10, 10)});
  // Proves that the recognizer worked while its owner lived; without this, a count that never
  // rises would prove nothing.
  ASSERT_EQ(taps, 1);

  Destroy(&owner->sceneObject());
  // Destroy is deferred, so a frame has to pass before the owner is gone.
  world.Step();
  Play({Down(0, 0, 10, 10), Up(0, 1, 10, 10)});

  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(GestureDispatcher::IsRegistered(ownedTap.get()));
  EXPECT_EQ(GestureDispatcher::Instance()->recognizerCount(), 0);
  // Only the local pointer is left, so a destroyed owner does not leave the recognizer held in the
  // dispatcher.
  EXPECT_EQ(ownedTap.use_count(), 1);  // the dispatcher let go of it
}

TEST_F(GesturesTest, LongPressOfAnOwnerDestroyedDuringTheHoldNeverFires) {
  Owner* owner = world.CreateWith<Owner>("scene manager");
  auto press = std::make_shared<LongPressRecognizer>();
  int fired = 0;
  press->gestureRecognizedEvent.Add([&fired](LongPressRecognizer&) { ++fired; });
  GestureDispatcher::AddGestureRecognizer(press, owner);

  world.Step();
  // The touch is handed over directly and never lifted, so the hold is still running when the
  // owner is destroyed.
  GestureDispatcher::Instance()->ProcessTouches({Touch{0, {10, 10}, {}, 0, TouchPhase::Began, 1}});
  // Destroys only the component, not its object, and that must be enough to end the registration.
  Destroy(owner);
  // One second is twice the hold time of 8 frames, 8/16 = 0.5 s, so a timer that was still active
  // would have fired.
  world.StepSeconds(1.0);  // the timer is still waiting when the owner goes

  EXPECT_EQ(fired, 0);
  // The interrupted press is also reset, so the recognizer could be registered and used again.
  EXPECT_EQ(press->state(), GestureRecognizerState::Possible);
}

TEST_F(GesturesTest, ListenerOfADestroyedOwnerIsNotCalled) {
  Owner* owner = world.CreateWith<Owner>("popup");
  ListenToAll();
  int ownerCalls = 0;
  // Here the owner is tied to the listener and not to the recognizer, which stays registered when
  // the owner goes.
  tap->gestureRecognizedEvent.Add(*owner, [&ownerCalls](TapRecognizer&) { ++ownerCalls; });
  // Takes effect at once, so no frame is needed before the touches are played.
  DestroyImmediate(&owner->sceneObject());

  Play({Down(0, 0, 10, 10), Up(0, 1, 10, 10)});

  EXPECT_EQ(ownerCalls, 0);
  // The recognizer's other listener still hears the tap; only the one bound to the destroyed owner
  // is dropped.
  EXPECT_EQ(Events(), "tap@1(10,10)");
}

// Removes recognizers while the dispatcher is going through them. Both must have stopped by the
// time the listener returns, although the second was still waiting for its turn with the same
// touch.
TEST_F(GesturesTest, RemovalDuringDispatchIsSafe) {
  auto first = std::make_shared<TapRecognizer>();
  auto second = std::make_shared<TapRecognizer>();
  std::vector<std::string> calls;
  // The first tap's listener unregisters itself and the recognizer after it, and drops
  // what the test holds of them.
  first->gestureRecognizedEvent.Add([&](TapRecognizer& r) {
    calls.push_back("first");
    GestureDispatcher::RemoveGestureRecognizer(&r);
    GestureDispatcher::RemoveGestureRecognizer(second);
    // Both resets drop the test's own references, the second one to the recognizer whose event is
    // being raised at this moment. It has to stay alive until that call has returned.
    second.reset();
    first.reset();
  });
  second->gestureRecognizedEvent.Add([&](TapRecognizer&) { calls.push_back("second"); });
  GestureDispatcher::AddGestureRecognizer(first);
  GestureDispatcher::AddGestureRecognizer(second);

  // The second tap, at frames 3 and 4, shows that neither recognizer is still registered for later
  // touches.
  Play({Down(0, 0, 10, 10), Up(0, 1, 10, 10), Down(0, 3, 10, 10), Up(0, 4, 10, 10)});

  EXPECT_EQ(Join(calls), "first");
  EXPECT_EQ(GestureDispatcher::Instance()->recognizerCount(), 0);
}

TEST_F(GesturesTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
  LogCapture log;
  ListenToAll();
  // Added between two recording listeners, so the events show that the one before it and the one
  // after it both ran.
  tap->gestureRecognizedEvent.Add([](TapRecognizer&) { throw std::runtime_error("boom"); });
  tap->gestureRecognizedEvent.Add([this](TapRecognizer& r) { Record("after", r); });

  Play({Down(0, 0, 10, 10), Up(0, 1, 10, 10)});

  EXPECT_EQ(Events(), "tap@1(10,10) after@1(10,10)");
  // The exception does not leave the dispatch; it ends up in the log with its message.
  EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
}

TEST_F(GesturesTest, RemovingARecognizerMidGestureResetsIt) {
  ListenToAll();
  // There is no lift, so the pan is still in progress: moving from x = 10 to x = 40 is well past
  // the distance a pan needs.
  Play({Down(0, 0, 10, 10), Move(0, 1, 40, 10)});
  // Makes sure there is a running gesture to reset; otherwise the checks below would hold without
  // any removal.
  ASSERT_EQ(pan->state(), GestureRecognizerState::RecognizedAndStillRecognizing);

  GestureDispatcher::RemoveGestureRecognizer(pan);

  EXPECT_EQ(pan->state(), GestureRecognizerState::Possible);
  // The location is cleared together with the state, so nothing of the old gesture carries over to
  // a new registration.
  EXPECT_EQ(pan->touchLocation(), Vector2::zero());
}

TEST(GestureDispatcherLifetimeTest, EachEngineGetsItsOwnPersistentDispatcher) {
  // Made outside the loop so that it outlives both worlds and is registered with the dispatcher of
  // each in turn.
  auto tap = std::make_shared<TapRecognizer>();
  for (int run = 0; run < 2; ++run) {
    World world;
    // Holds in the second run too, so the first world took its dispatcher with it. Adding a
    // recognizer is what creates a new one.
    EXPECT_EQ(GestureDispatcher::InstanceOrNull(), nullptr);
    GestureDispatcher::AddGestureRecognizer(tap);
    GestureDispatcher* dispatcher = GestureDispatcher::InstanceOrNull();
    ASSERT_NE(dispatcher, nullptr);
    // In the persistent scene the dispatcher is not part of the active scene, which a scene load
    // replaces.
    EXPECT_EQ(dispatcher->sceneObject().scene(), &world.stage().persistentScene());
    // Counts 1 in both runs, so nothing is carried over from the dispatcher before.
    EXPECT_EQ(dispatcher->recognizerCount(), 1);
    world.Step();
  }
  // Gone with its engine: removing is a harmless no-op then.
  EXPECT_EQ(GestureDispatcher::InstanceOrNull(), nullptr);
  GestureDispatcher::RemoveGestureRecognizer(tap);
  // Neither of the two dispatchers kept a reference after its world ended.
  EXPECT_EQ(tap.use_count(), 1);
}

}  // namespace
