/*
 * Steps an Animator through small JSON controllers and checks the state it is in, the values its
 * curves write and the events it sends. A test builds an object through the fixture's Make, sets
 * parameters or calls Play, then advances time with world.Step, or with Animator::Update when it
 * needs one exact jump. Events land in the shared list g_events, which has to be cleared before a
 * new sequence is compared. Expected values follow from the frame length: a state that is current
 * from the first frame has already moved by one frame after one step, while a state entered by a
 * trigger shows its clip at time 0 in that frame.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_context.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "tests/engine/anim/anim_test_support.h"

using namespace engine;
using namespace engine::anim_test;
using World = engine::testing::World;
using Strings = std::vector<std::string>;

namespace {

// 1/8 s frames keep the times exact.
engine::testing::WorldOptions EighthFrames() {
  // 0.125 is a power of two, so sums of frames carry no rounding error: eight frames make exactly
  // 1.0. Keys, exit times and events placed on a frame boundary are therefore reached in that
  // frame and not one later.
  engine::testing::WorldOptions o;
  o.frameDelta = 0.125;
  return o;
}

// Idle (no clip) -> "Go" -> Grow (1 s: the child "Body" scales 0 -> 2 on x, rises 0 -> 4 on
// y, turns 0 -> 90 about z and blinks off at 0.5) -> Done after it has played through.
const char* kGrow = R"({
  "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Back", "type": "Trigger"}],
  "clips": [{"name": "Grow", "curves": [
      {"path": "Body", "property": "scale.x", "keys": [[0, 0], [1, 2]]},
      {"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 4, 0]]]},
      {"path": "Body", "property": "rotation.z", "keys": [[0, 0], [1, 90]]},
      {"path": "Body/Light", "property": "active", "keys": [[0, true], [0.5, false]]}]}],
  "states": [{"name": "Idle"}, {"name": "Grow", "clip": "Grow"}, {"name": "Done"}],
  "transitions": [
      {"from": "Idle", "to": "Grow", "conditions": [{"parameter": "Go", "mode": "If"}]},
      {"from": "Grow", "to": "Done", "hasExitTime": true, "exitTime": 1},
      {"from": "Any", "to": "Idle", "conditions": [{"parameter": "Back", "mode": "If"}]}]
})";

// Gives a test its own world and a way to build animated objects in it. The event list lies
// outside the fixture and outlives it, so SetUp has to empty it.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The probe type is registered before a controller is built, since the JSON refers to it and
    // its fields by name, as in "AnimProbe.level".
    RegisterProbe();
    g_events.clear();
  }

  // An object with a probe and an animator playing `json`.
  Animator* Make(const std::string& json, const std::string& name = "Anim") {
    // The probe and the animator share one object, so curves without a path and the functions
    // named by events find the probe there. The controller is assigned after the component exists
    // but before the first step, which is why tests can still add child objects after this call.
    SceneObject* o = world.Create(name);
    probe = o->AddComponent<AnimProbe>();
    Animator* a = o->AddComponent<Animator>();
    a->controller = MakeController(json);
    EXPECT_TRUE(a->controller);
    return a;
  }

  // Objects created through this world are advanced by its Step, in frames of 0.125 s.
  World world{EighthFrames()};
  // Points at the probe of the latest Make call; an earlier object's probe has to be kept by the
  // test itself.
  AnimProbe* probe = nullptr;
};

// Follows one trigger through a whole clip: entry, curve values on the way, leaving by exit time,
// and the return to the start. The children are found by their path below the animator's object,
// "Body" and "Body/Light".
TEST_F(AnimatorTest, TriggerStartsAStateWhoseCurvesFollowTheClip) {
  Animator* a = Make(kGrow);
  SceneObject* body = world.Create("Body", &a->transform());
  SceneObject* light = world.Create("Light", &body->transform());
  // Switched off by hand so that finding it active later proves the key at time 0 was written, not
  // merely left as it was.
  light->SetActive(false);
  world.Step(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // Idle has no clip, so the body keeps its own scale of 1 instead of taking the first key of
  // Grow, which is 0.
  EXPECT_FLOAT_EQ(body->transform().localScale().x, 1.0f);

  a->SetTrigger("Go");
  world.Step();  // the transition is taken in this frame and shows the clip's start
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Grow"));
  EXPECT_FLOAT_EQ(body->transform().localScale().x, 0.0f);
  EXPECT_TRUE(light->activeSelf());
  // Four frames after entry the clip stands at 4 * 0.125 = 0.5 s: scale.x is 2 * 0.5 = 1, y is 4 *
  // 0.5 = 2 and the turn is 45 degrees. The light's key at 0.5 already counts, because a key holds
  // from its own time on.
  world.Step(4);  // 0.5 s
  AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  EXPECT_FLOAT_EQ(body->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(body->transform().localScale().y, 1.0f);  // other channels untouched
  EXPECT_FLOAT_EQ(body->transform().localPosition().y, 2.0f);
  EXPECT_NEAR(body->transform().localEulerAngles().z, 45.0f, 1e-3);
  EXPECT_FALSE(light->activeSelf());
  world.Step(2);
  EXPECT_FLOAT_EQ(body->transform().localScale().x, 1.5f);

  // The clip reaches exactly 1.0 in this frame. Its final pose has to be written before the state
  // is left; otherwise the body would stay at the previous frame's scale of 1.75. Done has no
  // clip, so the pose then remains.
  world.Step(2);  // 1 s: played through, then Done by exit time
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Done"));
  EXPECT_FLOAT_EQ(body->transform().localScale().x, 2.0f);
  EXPECT_FLOAT_EQ(body->transform().localPosition().y, 4.0f);

  // The trigger was consumed: going back to Idle does not start Grow again by itself.
  a->SetTrigger("Back");
  // One frame is enough to reach Idle. The others would take the Go transition again if that
  // trigger were still set.
  world.Step(3);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// A trigger stays set over frames in which no transition asks for it, and is cleared by the
// transition that uses it or by ResetTrigger.
TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesItOrItIsReset) {
  Animator* a = Make(kGrow);
  a->Play("Done");
  a->SetTrigger("Go");  // Done has no transition on Go
  world.Step(3);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Done"));
  // The trigger set while in Done is still waiting, so the first frame in Idle goes straight on to
  // Grow.
  a->Play("Idle");
  world.Step();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Grow"));

  a->Play("Idle");
  // Set and reset before a frame has run: the transition must not see it.
  a->SetTrigger("Go");
  a->ResetTrigger("Go");
  world.Step(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// Walks from Shown to three other states and back, one condition mode at a time. Each value is put
// back before the next is tried, so that only one way out of Shown is open.
TEST_F(AnimatorTest, ConditionsOnBoolsAndNumbers) {
  Animator* a = Make(R"({
    "parameters": [{"name": "collect", "type": "Bool"}, {"name": "Start", "type": "Int"},
                   {"name": "level", "type": "Float", "default": 0.5}],
    "states": [{"name": "Shown"}, {"name": "Gone"}, {"name": "Two"}, {"name": "High"}],
    "transitions": [
      {"from": "Shown", "to": "Gone", "conditions": [{"parameter": "collect", "mode": "If"}]},
      {"from": "Gone", "to": "Shown", "conditions": [{"parameter": "collect", "mode": "IfNot"}]},
      {"from": "Shown", "to": "Two", "conditions": [{"parameter": "Start", "mode": "Equals", "threshold": 2}]},
      {"from": "Two", "to": "Shown", "conditions": [{"parameter": "Start", "mode": "NotEqual", "threshold": 2}]},
      {"from": "Shown", "to": "High", "conditions": [{"parameter": "level", "mode": "Greater", "threshold": 0.9}]},
      {"from": "High", "to": "Shown", "conditions": [{"parameter": "level", "mode": "Less", "threshold": 0.1}]}]
  })");
  // Reads the name afresh at each call, so it can be compared after every step.
  auto state = [&] { return a->GetCurrentAnimatorStateInfo(0).name; };
  world.Step();
  EXPECT_EQ(state(), "Shown");
  a->SetBool("collect", true);
  EXPECT_TRUE(a->GetBool("collect"));
  world.Step();
  EXPECT_EQ(state(), "Gone");
  world.Step();
  EXPECT_EQ(state(), "Gone");  // a bool is not consumed, and Gone has no way on while it holds
  a->SetBool("collect", false);
  world.Step();
  EXPECT_EQ(state(), "Shown");
  // Start has no default in the JSON and did not match the threshold of 2 in the earlier frames,
  // so Shown is left for Two only from here on.
  a->SetInteger("Start", 2);
  EXPECT_EQ(a->GetInteger("Start"), 2);
  world.Step();
  EXPECT_EQ(state(), "Two");
  a->SetInteger("Start", 0);
  world.Step();
  EXPECT_EQ(state(), "Shown");
  // The default 0.5 lies between the two thresholds: not above 0.9, so Shown is kept, and not
  // below 0.1. The gap keeps High and Shown from switching back and forth on one value.
  EXPECT_FLOAT_EQ(a->GetFloat("level"), 0.5f);
  a->SetFloat("level", 1.0f);
  world.Step();
  EXPECT_EQ(state(), "High");
  a->SetFloat("level", 0.0f);
  world.Step();
  EXPECT_EQ(state(), "Shown");

  // Setting a parameter as the wrong type, or one that does not exist, ends in a warning with its
  // name and not in a failure. The capture starts before the two calls so that it sees both
  // messages.
  LogCapture log;
  a->SetTrigger("collect");
  a->SetBool("nothing", true);
  EXPECT_TRUE(log.Contains(LogType::Warning, "Parameter 'collect' is a Bool, not a Trigger."));
  EXPECT_TRUE(log.Contains(LogType::Warning, "Parameter 'nothing' does not exist."));
}

// Runs two animators with the same clip side by side, so that the update mode is the only
// difference between them. The clip has no stated length; it ends at its last key, 1 s.
TEST_F(AnimatorTest, UnscaledModeRunsWhileTimeStandsStillAndNormalModeDoesNot) {
  const char* json = R"({"clips": [{"name": "Spin", "curves": [
      {"property": "scale.x", "keys": [[0, 0], [1, 1]]}]}],
      "states": [{"name": "Spin", "clip": "Spin", "loop": true}]})";
  Animator* normal = Make(json, "Normal");
  Animator* unscaled = Make(json, "Unscaled");
  unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
  // With the time scale at 0 a normal animator gets no time, while the unscaled one still moves by
  // 4 * 0.125 = 0.5 s.
  Time::SetTimeScale(0);
  world.Step(4);
  EXPECT_FLOAT_EQ(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(unscaled->transform().localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(normal->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_FLOAT_EQ(normal->transform().localScale().x, 1.0f);  // not even written
  Time::SetTimeScale(0.5f);
  // At half speed the normal animator gains 4 * 0.125 * 0.5 = 0.25. The unscaled one gains another
  // full 0.5 and reads 1.0: the time of a looping state is not wrapped back to 0.
  world.Step(4);
  EXPECT_FLOAT_EQ(normal->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  EXPECT_FLOAT_EQ(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  // A looping state counts its loops; `speed` scales the animator's time.
  unscaled->speed = 2;
  // Six frames at speed 2 add 6 * 0.125 * 2 = 1.5, from 1.0 to 2.5. The whole part counts finished
  // loops, and the curve is sampled at the remaining 0.5.
  world.Step(6);
  EXPECT_FLOAT_EQ(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f);
  EXPECT_FLOAT_EQ(unscaled->transform().localScale().x, 0.5f);
}

// A long frame may pass several events, or several loops, at once. None may be lost, doubled or
// sent out of order. Update is called directly so that a case can choose its own jump.
TEST_F(AnimatorTest, EventsCrossedInOneJumpAllArriveInOrderOnce) {
  struct Case {
    const char* name;
    bool loop;
    float jump;
    Strings expected;
  };
  // Events at 0.25 ("a") and at the clip's end, 1.0 ("end").
  const Case cases[] = {
      {"non-looping, far past the end", false, 5.0f, {"a", "end"}},
      {"non-looping, exactly to the end", false, 1.0f, {"a", "end"}},
      {"non-looping, short of the end", false, 0.9f, {"a"}},
      {"looping, two and a half loops", true, 2.6f, {"a", "end", "a", "end", "a"}},
  };
  // In the looping case the jump to 2.6 passes 0.25, 1, 1.25, 2 and 2.25, which gives a, end, a,
  // end, a. The next "end" would be at 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_events.clear();
    // The later event is written first on purpose: delivery goes by time and not by the order in
    // the JSON. The clip takes its length from its last event.
    std::string json = R"({"clips": [{"name": "C", "events": [
        {"time": 1, "function": "Mark", "argument": "end"},
        {"time": 0.25, "function": "Mark", "argument": "a"}]}],
        "states": [{"name": "S", "clip": "C", "loop": )" +
                       std::string(c.loop ? "true" : "false") + "}]}";
    Animator* a = Make(json);
    a->Update(c.jump);
    EXPECT_EQ(g_events, c.expected);
    // Checks that a finished clip stays silent. Only the 0.9 case still has an event to come: the
    // step to 0.95 brings nothing, and the step of 3 s passes the end and sends "end" once. The
    // other two cases add nothing.
    if (!c.loop) {
      a->Update(0.05f);
      a->Update(3.0f);
      EXPECT_EQ(g_events.size(), c.expected.size() + (c.jump < 1 ? 1 : 0));
    }
    Destroy(&a->sceneObject());
  }
}

// The end of one loop and the start of the next are the same moment, and both events are due
// there, the end first.
TEST_F(AnimatorTest, EventsAtTheStartOfALoopAndAtItsEndBothArriveEachLoop) {
  Animator* a = Make(R"({"clips": [{"name": "C", "length": 1, "events": [
      {"time": 0, "function": "Mark", "argument": "start"},
      {"time": 1, "function": "Mark", "argument": "end"}]}],
      "states": [{"name": "S", "clip": "C", "loop": true}]})");
  // The updates reach 0.5, 1.5 and 2.0. The first sends "start", the second passes 1 and sends
  // "end" and "start", and the third lands exactly on 2 and again sends both.
  a->Update(0.5f);
  a->Update(1.0f);
  a->Update(0.5f);
  EXPECT_EQ(g_events, (Strings{"start", "end", "start", "end", "start"}));
}

// The only event lies at 0, so the clip has length 0. Its event must still come, and come once,
// although no time ever passes inside the clip.
TEST_F(AnimatorTest, ClipWithoutLengthDeliversItsEndEventsAtOnce) {
  // A window's exit: the trigger set during the frame's update ends in the same frame.
  Animator* a = Make(R"({
    "parameters": [{"name": "Exit", "type": "Trigger"}],
    "clips": [{"name": "ExitEnd", "events": [{"time": 0, "function": "Mark", "argument": "ExitAnimationEnded"}]}],
    "states": [{"name": "Open"}, {"name": "Exit", "clip": "ExitEnd"}, {"name": "Closed"}],
    "transitions": [
      {"from": "Any", "to": "Exit", "conditions": [{"parameter": "Exit", "mode": "If"}]},
      {"from": "Exit", "to": "Closed", "hasExitTime": true}]
  })");
  a->updateMode = AnimatorUpdateMode::UnscaledTime;
  Time::SetTimeScale(0);
  // One frame in Open gives 1 + 0.125. Because a state without a clip counts as played through
  // from the start, an exit time on it is already met.
  world.Step();
  AnimatorStateInfo open = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(open.IsName("Open"));
  EXPECT_FLOAT_EQ(open.normalizedTime, 1.125f);  // no clip: played through on entry
  EXPECT_FLOAT_EQ(open.length, 0.0f);
  a->SetTrigger("Exit");
  // The trigger, the change to Exit and the event fall in the same frame. Closed is only checked
  // after one more frame.
  world.Step();
  EXPECT_EQ(g_events, Strings{"ExitAnimationEnded"});
  world.Step();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
  // More frames in Closed must not send the event again, nor return to Exit through the Any
  // transition, since its trigger is used up.
  world.Step(3);
  EXPECT_EQ(g_events.size(), 1u);
}

// Opens and closes the same object twice. The second round shows that switching the object off
// leaves nothing behind that stops it from opening again.
TEST_F(AnimatorTest, ObjectActivatedAndTriggeredAtOnceOpensEachTime) {
  // A popup: inactive until opened, closed and deactivated, then opened again.
  Animator* a = Make(R"({
    "parameters": [{"name": "Enter", "type": "Trigger"}, {"name": "Exit", "type": "Trigger"}],
    "clips": [{"name": "In", "curves": [{"property": "scale.x", "keys": [[0, 0], [0.25, 1]]}],
               "events": [{"time": 0.25, "function": "Mark", "argument": "EnterAnimationEnded"}]},
              {"name": "Out", "events": [{"time": 0, "function": "Mark", "argument": "ExitAnimationEnded"}]}],
    "states": [{"name": "Closed"}, {"name": "Enter", "clip": "In"}, {"name": "Exit", "clip": "Out"}],
    "transitions": [
      {"from": "Closed", "to": "Enter", "conditions": [{"parameter": "Enter", "mode": "If"}]},
      {"from": "Enter", "to": "Exit", "conditions": [{"parameter": "Exit", "mode": "If"}]}]
  })");
  a->updateMode = AnimatorUpdateMode::UnscaledTime;
  SceneObject& popup = a->sceneObject();
  // Switched off for a frame first, so the first round also begins from an inactive object.
  popup.SetActive(false);
  world.Step();
  Time::SetTimeScale(0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    g_events.clear();
    // No frame runs between activation and trigger, so the animator has to accept the trigger
    // right after being switched on.
    popup.SetActive(true);
    a->SetTrigger("Enter");
    world.Step();
    // A state also answers to its name with the layer in front. In the second round the scale was
    // left at 1, so reading 0 proves that the clip's first key was written in the entry frame.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Enter"));
    EXPECT_FLOAT_EQ(popup.transform().localScale().x, 0.0f);
    // Two frames make 0.25 s, the end of the clip: the last key and the event at that time both
    // take effect.
    world.Step(2);
    EXPECT_EQ(g_events, Strings{"EnterAnimationEnded"});
    EXPECT_FLOAT_EQ(popup.transform().localScale().x, 1.0f);
    a->SetTrigger("Exit");
    world.Step();
    EXPECT_EQ(g_events, (Strings{"EnterAnimationEnded", "ExitAnimationEnded"}));
    popup.SetActive(false);
    // Read without a step in between: deactivating alone puts the animator back in its first
    // state.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
  }
}

// Play takes effect at once and not in the next frame. Naming the running state again leaves it
// alone unless a start time is given.
TEST_F(AnimatorTest, PlaySwitchesAtOnceAndKeepsTheCurrentStateGoing) {
  Animator* a = Make(R"({"clips": [{"name": "C", "length": 2,
      "curves": [{"property": "scale.y", "keys": [[0, 0], [2, 2]]}],
      "events": [{"time": 0, "function": "Mark", "argument": "begin"}]}],
      "states": [{"name": "Rest"}, {"name": "FilterIn", "clip": "C"}]})");
  world.Step();
  a->Play("FilterIn");
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("FilterIn"));
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  // The clip is 2 s long, so 0.5 s is a normalized time of 0.25. The event at time 0 is sent
  // although the state was entered by Play.
  world.Step(4);
  EXPECT_EQ(g_events, Strings{"begin"});
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  a->Play("FilterIn");  // already playing: goes on
  world.Step();
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3125f);
  // The third argument is a share of the length: 0.75 of 2 s is 1.5 s. One frame later the clip
  // stands at 1.625 s, which is 0.8125, and scale.y equals the seconds.
  a->Play("FilterIn", 0, 0.75f);
  world.Step();
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.8125f);
  EXPECT_FLOAT_EQ(a->transform().localScale().y, 1.625f);
  EXPECT_EQ(g_events, Strings{"begin"});  // re-entered past its start event

  LogCapture log;
  // An unknown state name leaves the running state in place and logs a warning.
  a->Play("Nowhere");
  EXPECT_TRUE(log.Contains(LogType::Warning, "state 'Nowhere' could not be found"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("FilterIn"));
  EXPECT_TRUE(a->HasState(0, "Rest"));
  // The controller declares no second layer; asking for layer 1 is allowed and gives info that
  // does not match the state's name.
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(1).IsName("FilterIn"));
}

// While disabled or inactive, the animator writes nothing, sends nothing and is back in its first
// state.
TEST_F(AnimatorTest, DisabledAnimatorStandsStillAndStartsOverWhenEnabled) {
  Animator* a = Make(R"({"parameters": [{"name": "Go", "type": "Trigger"}],
      "clips": [{"name": "C", "curves": [{"property": "scale.x", "keys": [[0, 1], [1, 3]]}],
                 "events": [{"time": 0.5, "function": "Ping"}]}],
      "states": [{"name": "Rest"}, {"name": "Pulse", "clip": "C", "loop": true}],
      "transitions": [{"from": "Rest", "to": "Pulse", "conditions": [{"parameter": "Go", "mode": "If"}]}]})");
  a->SetTrigger("Go");
  world.Step(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Pulse"));
  a->SetEnabled(false);
  a->transform().SetLocalScale(Vector3(7, 7, 7));  // someone else drives the scale now
  world.Step(8);
  // A direct Update call is ignored as well. Together with the steps this is 2 s, far past the
  // event at 0.5, so an empty list shows that no time was counted.
  a->Update(1.0f);
  EXPECT_TRUE(g_events.empty());
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 7.0f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Rest"));
  a->SetEnabled(true);
  // The trigger was used up before the animator was disabled, so Rest is kept, and as Rest has no
  // clip the scale set from outside survives.
  world.Step(8);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Rest"));
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 7.0f);

  // The same on an inactive object.
  a->SetTrigger("Go");
  a->sceneObject().SetActive(false);
  world.Step(8);
  EXPECT_TRUE(g_events.empty());
}

// Curves can reach a whole field, one channel of it, or a field on a child, for floats, ints,
// bools, colours and vectors.
TEST_F(AnimatorTest, CurvesDriveRegisteredFieldsOfComponentsByTypeName) {
  Animator* a = Make(R"({"clips": [{"name": "C", "curves": [
      {"property": "AnimProbe.tint.a", "keys": [[0, 1], [1, 0]]},
      {"property": "AnimProbe.tint", "interpolation": "Constant", "path": "Child",
       "keys": [[0, [1, 0, 0]], [0.5, [0, 0, 1, 0.5]]]},
      {"property": "AnimProbe.level", "keys": [[0, 10], [1, 20]]},
      {"property": "AnimProbe.frame", "keys": [[0, 0], [1, 8]]},
      {"property": "AnimProbe.lit", "keys": [[0, 0], [0.5, 1]]},
      {"property": "AnimProbe.offset.y", "keys": [[0, 0], [1, -4]]}]}],
      "states": [{"name": "S", "clip": "C"}]})");
  // Created after the controller was assigned; the path "Child" only has to lead somewhere once
  // the animator runs.
  SceneObject* child = world.Create("Child", &a->transform());
  AnimProbe* childProbe = child->AddComponent<AnimProbe>();
  probe->tint = Color(0.2f, 0.4f, 0.6f, 1.0f);
  // At 0.375 s: alpha is 1 - 0.375, level is 10 + 3.75, frame is 8 * 0.375 = 3 and offset.y is -4
  // * 0.375. A straight line would put lit at 0.75, yet it stays false until the key at 0.5. The
  // child's colour holds its first key, whose three numbers give an alpha of 1.
  world.Step(3);  // 0.375 s
  EXPECT_FLOAT_EQ(probe->tint.a, 0.625f);
  EXPECT_FLOAT_EQ(probe->tint.r, 0.2f);  // only alpha is driven
  EXPECT_FLOAT_EQ(childProbe->tint.r, 1.0f);
  EXPECT_FLOAT_EQ(childProbe->tint.a, 1.0f);
  EXPECT_FLOAT_EQ(probe->level, 13.75f);
  EXPECT_EQ(probe->frame, 3);
  EXPECT_FALSE(probe->lit);
  EXPECT_FLOAT_EQ(probe->offset.y, -1.5f);
  EXPECT_FLOAT_EQ(childProbe->level, 0.0f);  // curves without a path touch the own object only
  world.Step(2);                             // 0.625 s
  EXPECT_FLOAT_EQ(childProbe->tint.b, 1.0f);
  EXPECT_FLOAT_EQ(childProbe->tint.a, 0.5f);
  EXPECT_EQ(probe->frame, 5);
  EXPECT_TRUE(probe->lit);

  // A component added later is found; a destroyed one is let go.
  DestroyImmediate(childProbe);
  // A frame without the child's probe: the curves that aim at it have no target, and the animator
  // must not write through the old pointer.
  world.Step();
  AnimProbe* replacement = child->AddComponent<AnimProbe>();
  world.Step();
  EXPECT_FLOAT_EQ(replacement->tint.a, 0.5f);
}

// Asset keys go through the AssetContext given to MakeController, and the probe ends up with the
// very sprite that the context returned.
TEST_F(AnimatorTest, SpriteCurvesSetTheFrame) {
  struct Frames : AssetContext {
    std::shared_ptr<Sprite> a = Sprite::Create(nullptr, Rect(0, 0, 1, 1));
    std::shared_ptr<Sprite> b = Sprite::Create(nullptr, Rect(1, 0, 1, 1));
    // Hands out the two sprites by name and null for other names; the requested type is not looked
    // at.
    std::shared_ptr<void> Load(std::type_index, const std::string& name) override {
      return name == "a" ? a : name == "b" ? b : nullptr;
    }
  } frames;
  SceneObject* o = world.Create("Flip");
  probe = o->AddComponent<AnimProbe>();
  Animator* anim = o->AddComponent<Animator>();
  // The stated length of 0.5 gives the second picture its own quarter of a second. If the clip
  // ended at its last key, 0.25, the loop would start over just where "b" begins.
  anim->controller = MakeController(R"({"clips": [{"name": "C", "length": 0.5, "curves": [
      {"property": "AnimProbe.picture", "keys": [[0, {"asset": "a"}], [0.25, {"asset": "b"}]]}]}],
      "states": [{"name": "S", "clip": "C", "loop": true}]})",
                                    &frames);
  ASSERT_TRUE(anim->controller);
  world.Step();
  EXPECT_EQ(probe->picture, frames.a);
  world.Step();
  EXPECT_EQ(probe->picture, frames.b);
}

// Event receivers may throw, destroy or disable the animator that is calling them. The clips do
// not loop, so animators left from an earlier part have sent their events and add nothing to the
// later lists.
TEST_F(AnimatorTest, FaultyOrDestructiveEventsDoNotBreakTheFrame) {
  // A throwing receiver is logged and the events after it still come.
  Make(R"({"clips": [{"name": "C", "events": [
      {"time": 0.1, "function": "Boom"}, {"time": 0.2, "function": "Ping"}]}],
      "states": [{"name": "S", "clip": "C"}]})");
  {
    LogCapture log;
    // The first frame reaches 0.125 and sends Boom; the second reaches 0.25 and sends Ping. The
    // exception must neither leave Step nor stop the animator.
    world.Step(2);
    EXPECT_EQ(g_events, (Strings{"Boom", "Ping"}));
    EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
  }

  // An event that destroys the animator's object ends its frame there.
  g_events.clear();
  // The exit time of 0.1 falls in the same frame as Vanish, so a transition is due just after the
  // object is gone. The animator has to notice this before it touches its state or curves again.
  Animator* b = Make(
      R"({"clips": [{"name": "C", "curves": [{"property": "scale.x", "keys": [[0, 1], [1, 2]]}],
      "events": [{"time": 0.1, "function": "Vanish"}, {"time": 0.2, "function": "Ping"}]}],
      "states": [{"name": "S", "clip": "C"}, {"name": "T"}],
      "transitions": [{"from": "S", "to": "T", "hasExitTime": true, "exitTime": 0.1}]})",
      "Doomed");
  // The raw pointer must not be used once the event has run; the Ref turns false when its animator
  // is destroyed.
  Ref<Animator> bRef(b);
  // Stands after the doomed one to show that the other animators in the frame still get their
  // update.
  Animator* c = Make(
      R"({"clips": [{"name": "C", "events": [{"time": 0.1, "function": "Mark", "argument": "next"}]}],
      "states": [{"name": "S", "clip": "C"}]})",
      "After");
  world.Step(2);
  EXPECT_FALSE(bRef);
  EXPECT_EQ(g_events, (Strings{"Vanish", "next"}));
  (void)c;

  // An event that disables its animator: nothing more for it.
  g_events.clear();
  Animator* d = Make(R"({"clips": [{"name": "C", "events": [
      {"time": 0.1, "function": "StopAnimator"}, {"time": 0.2, "function": "Ping"}]}],
      "states": [{"name": "S", "clip": "C"}]})",
                     "Stopper");
  world.Step(2);
  // Ping would be due in the second frame, but the animator is disabled by then.
  EXPECT_EQ(g_events, Strings{"StopAnimator"});
  EXPECT_FALSE(d->enabled());
}

}  // namespace

namespace {

// A throw: the arm swings 0 -> 135 degrees about x, past the point where the angles read
// back from the rotation change form, while the body turns about y and the head takes
// whole Euler triples.
const char* kSwing = R"({
  "clips": [{"name": "Throw", "curves": [
      {"path": "Arm", "property": "rotation.x", "keys": [[0, 0], [1, 135]]},
      {"path": "", "property": "rotation.y", "keys": [[0, 0], [1, 90]]},
      {"path": "Head", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [20, 40, 60]]]}]}],
  "states": [{"name": "Throw", "clip": "Throw"}]
})";

// Checks the rotations as quaternions, because beyond 90 degrees about x the same rotation can be
// read back as a different set of angles. Frame 5 is at 84.375 degrees and frame 6 at 101.25, so
// the arm passes that point during the loop.
TEST_F(AnimatorTest, RotationCurvesTurnAboutAnyAxis) {
  Animator* a = Make(kSwing);
  SceneObject* arm = world.Create("Arm", &a->transform());
  SceneObject* head = world.Create("Head", &a->transform());
  // The body's curve drives y only; x and z have to start at 0 for the expected Euler(0, 90 * t,
  // 0) to hold.
  a->transform().SetLocalEulerAngles({0, 0, 0});
  auto near = [](const Quaternion& actual, const Quaternion& expected) {
    // q and -q are the same rotation.
    float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z +
                actual.w * expected.w;
    // For unit quaternions the dot product is the cosine of half the angle between them, so this
    // limit allows about 1.6 degrees.
    return std::abs(std::abs(dot) - 1) < 1e-4f;
  };
  for (int frame = 1; frame <= 8; ++frame) {
    world.Step();
    const float t = frame / 8.0f;  // the state started with the first frame's time
    SCOPED_TRACE(t);
    EXPECT_TRUE(near(arm->transform().localRotation(), Quaternion::Euler(135 * t, 0, 0)));
    EXPECT_TRUE(near(a->transform().localRotation(), Quaternion::Euler(0, 90 * t, 0)));
    // The three angles are interpolated one by one: halfway the head stands at Euler(10, 20, 30).
    EXPECT_TRUE(near(head->transform().localRotation(), Quaternion::Euler(20 * t, 40 * t, 60 * t)));
  }
}

}  // namespace
