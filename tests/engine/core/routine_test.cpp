/*
 * Checks when coroutine routines start, resume and end. A Host behaviour offers one routine per
 * kind of wait, and its routines append words to the host's trace. The tests start them with
 * StartRoutine, move the world on by frames or by seconds, and compare the trace with the expected
 * order. They also check that ended routines leave the stage's routine list, since its count must
 * fall back once a routine finishes, fails, is stopped or loses its object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"

using namespace engine;
using World = engine::testing::World;

namespace {

class Host : public Behaviour {
 public:
  std::vector<std::string> trace;
  bool flag = false;

  Routine Steps() {
    trace.push_back("first");
    co_await NextFrame();
    trace.push_back("second");
    co_await NextFrame();
    trace.push_back("third");
  }
  Routine WaitScaled(float s) {
    co_await Seconds(s);
    trace.push_back("scaled");
  }
  Routine WaitReal(float s) {
    co_await RealSeconds(s);
    trace.push_back("real");
  }
  // The two waits look at the same flag in opposite senses, so the flag has to go up and then down
  // again for the routine to finish.
  Routine WaitFlag() {
    co_await Until([this] { return flag; });
    trace.push_back("until");
    co_await While([this] { return flag; });
    trace.push_back("while");
  }
  Routine Child() {
    trace.push_back("child.begin");
    co_await Seconds(1.0f);
    trace.push_back("child.end");
  }
  // Awaiting another routine runs it as part of this one; "parent.end" is written only after the
  // child has finished.
  Routine Parent() {
    trace.push_back("parent.begin");
    co_await Child();
    trace.push_back("parent.end");
  }
  // Has no end of its own, so it stops only from outside. The length of the trace tells how many
  // times it ran.
  Routine Forever() {
    for (;;) {
      trace.push_back("tick");
      co_await NextFrame();
    }
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
  }
  Routine ChildThrows() {
    co_await NextFrame();
    throw std::runtime_error("inner failed");
  }
  // The child throws a frame after it started, so the exception has to travel through the co_await
  // into this try block.
  Routine CatchesChild() {
    try {
      co_await ChildThrows();
    } catch (const std::exception& e) {
      trace.push_back(std::string("caught ") + e.what());
    }
  }
  Routine ZeroWaits() {
    for (;;) {
      trace.push_back("zero");
      co_await Seconds(0);
    }
  }
  // Records whether the code after the wait really runs within a fixed time step, not just that it
  // runs.
  Routine Fixed() {
    co_await FixedStep();
    trace.push_back(Time::inFixedTimeStep() ? "fixed" : "not fixed");
  }
  // Takes a pointer because the handle exists only once StartRoutine has returned. The first wait
  // gives the caller time to store it; reading *self before that wait would see an empty handle.
  Routine StopsItself(RoutineHandle* self) {
    co_await NextFrame();
    trace.push_back("before stop");
    StopRoutine(*self);
    trace.push_back("same step goes on");
    co_await NextFrame();
    trace.push_back("never");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  World world;
  // Members are initialised in the order they are declared, so world must stay above host.
  Host* host = world.CreateWith<Host>("host");
};

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutine) {
  // The routine runs up to its first wait before StartRoutine returns, hence "first" without any
  // step. Two steps later it has finished, and its handle and the stage's count both show that.
  RoutineHandle h = host->StartRoutine(host->Steps());
  EXPECT_EQ(host->trace, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(h.IsRunning());
  world.Step();
  EXPECT_EQ(host->trace.back(), "second");
  world.Step();
  EXPECT_EQ(host->trace.back(), "third");
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(world.stage().routines().Count(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealWaitsGoOn) {
  host->StartRoutine(host->WaitScaled(0.5f));
  host->StartRoutine(host->WaitReal(0.5f));
  // With the scale at 0, a whole second passes for the real wait and none for the scaled one.
  // After that the scaled wait gets 0.4 s, short of its 0.5, and then 0.15 more, 0.55 in total,
  // which ends it.
  Time::SetTimeScale(0);
  world.StepSeconds(1.0);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"real"}));
  Time::SetTimeScale(1);
  world.StepSeconds(0.4);
  EXPECT_EQ(host->trace.size(), 1u);
  world.StepSeconds(0.15);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"real", "scaled"}));
}

// A loop that waits no time at all still gives the frame back at every wait.
TEST_F(RoutineTest, AZeroWaitResumesOncePerFrame) {
  host->StartRoutine(host->ZeroWaits());
  // One entry from the start itself, then one for each of the three frames, which makes four.
  EXPECT_EQ(host->trace.size(), 1u);
  world.Step(3);
  EXPECT_EQ(host->trace.size(), 4u);
}

TEST_F(RoutineTest, UntilAndWhileAreCheckedEachFrame) {
  host->StartRoutine(host->WaitFlag());
  world.Step(3);
  EXPECT_TRUE(host->trace.empty());
  host->flag = true;
  // Takes two frames so that the second wait is also seen to hold: the flag is still true, so
  // "while" must not appear yet.
  world.Step(2);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"until"}));
  host->flag = false;
  world.Step();
  EXPECT_EQ(host->trace, (std::vector<std::string>{"until", "while"}));
}

struct EndCase {
  // The test compares this name with "Disabled" to choose its expectations, so renaming that case
  // changes what is checked.
  const char* name;
  void (*end)(Host&);
};

class RoutineEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(RoutineEndTest, RoutineEndsWithItsObjectButNotWithTheBehaviourSwitch) {
  World world;
  Host* host = world.CreateWith<Host>("host");
  // Goes empty when the host is destroyed. The trace lives in the host, so it may be read only
  // while this reference is set.
  Ref<Host> ref(host);
  host->StartRoutine(host->Forever());
  // The trace holds two ticks by now, one from the start and one from this frame. After the
  // ending, three more frames either add nothing or, for the disabled behaviour, bring it to five.
  world.Step();
  GetParam().end(*host);
  world.Step(3);
  if (std::string(GetParam().name) == "Disabled") {
    EXPECT_EQ(host->trace.size(), 5u) << "disabling the behaviour does not stop its routines";
  } else {
    if (ref) {
      EXPECT_EQ(host->trace.size(), 2u);
    }
    EXPECT_EQ(world.stage().routines().Count(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineEndTest,
    ::testing::Values(EndCase{"Deactivated", [](Host& h) { h.sceneObject().SetActive(false); }},
                      EndCase{"ParentDeactivated",
                              [](Host& h) {
                                // Puts the host under a new parent and switches off only the
                                // parent, so the host becomes inactive through its ancestor and
                                // not by its own setting.
                                SceneObject* p = SceneObject::Create("p");
                                h.transform().SetParent(&p->transform());
                                p->SetActive(false);
                              }},
                      EndCase{"Destroyed", [](Host& h) { Destroy(&h.sceneObject()); }},
                      EndCase{"StopAll", [](Host& h) { h.StopAllRoutines(); }},
                      EndCase{"Disabled", [](Host& h) { h.SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Deactivation ends the routine for good instead of pausing it: the trace keeps the single tick
// from the start, even after two active frames.
TEST_F(RoutineTest, ReactivatedObjectDoesNotResumeOldRoutines) {
  host->StartRoutine(host->Forever());
  host->sceneObject().SetActive(false);
  host->sceneObject().SetActive(true);
  world.Step(2);
  EXPECT_EQ(host->trace.size(), 1u);
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndStopsWithItsParent) {
  RoutineHandle h = host->StartRoutine(host->Parent());
  EXPECT_EQ(host->trace, (std::vector<std::string>{"parent.begin", "child.begin"}));
  // Slightly more than the child's one second. The parent finishes in the same stretch of time,
  // without needing a further step.
  world.StepSeconds(1.05);
  EXPECT_EQ(host->trace.back(), "parent.end");

  host->trace.clear();
  h = host->StartRoutine(host->Parent());
  host->StopRoutine(h);
  world.StepSeconds(2);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"parent.begin", "child.begin"}))
      << "the child never resumes once the parent is stopped";
}

TEST_F(RoutineTest, ExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
  LogCapture log;
  host->StartRoutine(host->Throws());
  host->StartRoutine(host->Forever());
  // Forever ticks once at the start and once in each of the two frames, three in all, although the
  // routine started before it failed in the first one.
  world.Step(2);
  EXPECT_TRUE(log.Contains(LogType::Exception, "routine failed"));
  EXPECT_EQ(world.stage().routines().Count(), 1u);
  EXPECT_EQ(host->trace.size(), 3u);
}

TEST_F(RoutineTest, NestedExceptionReachesTheParent) {
  host->StartRoutine(host->CatchesChild());
  world.Step();
  EXPECT_EQ(host->trace, (std::vector<std::string>{"caught inner failed"}));
}

TEST_F(RoutineTest, FixedStepResumesInsideTheFixedStep) {
  host->StartRoutine(host->Fixed());
  world.Step(2);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"fixed"}));
}

// StopRoutine does not cut off the code that is running. The rest of the step is carried out, and
// the routine then stays at its next wait, so "never" is not reached.
TEST_F(RoutineTest, StoppingItselfEndsAtTheNextWait) {
  RoutineHandle self;
  self = host->StartRoutine(host->StopsItself(&self));
  world.Step(2);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"before stop", "same step goes on"}));
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused) {
  LogCapture log;
  host->sceneObject().SetActive(false);
  // Calling Steps() only makes the routine; its body starts in StartRoutine. As the start is
  // refused, not even "first" is written, and the returned handle is not running.
  RoutineHandle h = host->StartRoutine(host->Steps());
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(host->trace.empty());
  EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
}

}  // namespace
