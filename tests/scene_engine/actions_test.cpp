// The action framework, the trigger kinds and the state reactions, driven by direct calls
// of the gesture tests (the scene base's dispatch has its own tests).
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "tests/support/world_frames.h"
#include "toolkit/sprites/sprite_strip_renderer.h"
#include "toolkit/widgets/coroutine_proxy.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// 1/64 s frames keep game time exact.
constexpr double kFrame = 1.0 / 64.0;

// A tap kind that counts its switch callbacks.
class CountingTap : public TapAction {
 public:
  using TapAction::TapAction;
  int activated = 0;
  int deactivated = 0;
  // Runs the reactions without a position check, so a test can fire the action directly.
  void Fire() { ExecuteReactions(); }

 protected:
  void OnActivated() override { ++activated; }
  void OnDeactivated() override { ++deactivated; }
};

// The world does not update actions by itself; a test does so through Frames or by calling Update.
// Actions are held by shared pointers, scene objects by the world.
class ActionsTest : public ::testing::Test {
 protected:
  ActionsTest() : world(test_support::FramesOf(kFrame)) {}

  // The collider is centred on the position, so the default size accepts points up to 50 units
  // away on each axis.
  engine::SceneObject* Box(const std::string& name, Vector3 at, Vector2 size = Vector2(100, 100)) {
    engine::SceneObject* o = world.Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider2D>()->size = size;
    return o;
  }
  // Calls Update on the action once per frame for this many frames.
  void Frames(SceneActionBase& action, int n) {
    // The world steps first so that Update sees the time of the new frame. An action that has
    // switched itself off gets no further updates, while the world still steps for the remaining
    // frames.
    for (int i = 0; i < n; ++i) {
      world.Step();
      if (action.IsActive()) action.Update();
    }
  }

  // Declared before the world, so it is constructed earlier and destroyed later, and messages
  // logged while the world is built or torn down are still captured.
  engine::LogCapture log;
  engine::testing::World world;
};

// The reaction keeps a reference to the counter, which therefore has to outlive every firing.
std::shared_ptr<SceneReactionBase> Count(int& n) {
  return std::make_shared<SimpleLambda>([&n] { ++n; });
}

TEST_F(ActionsTest, SwitchingCallsTheHooksOnlyOnAChange) {
  auto tap = std::make_shared<CountingTap>(Box("t", Vector3()));
  // A new action is already active, so this call changes nothing and the hook stays silent. Of the
  // two calls with false below, only the first is a change.
  tap->SetIsActive(true);
  EXPECT_EQ(tap->activated, 0);
  tap->SetIsActive(false);
  tap->SetIsActive(false);
  EXPECT_EQ(tap->deactivated, 1);
  tap->SetIsActive(true);
  EXPECT_EQ(tap->activated, 1);
}

TEST_F(ActionsTest, AOneTimeActionThatSwitchesItselfOffIsSwitchedOffOnce) {
  auto tap = std::make_shared<CountingTap>(Box("t", Vector3()));
  int fired = 0;
  // The action is switched off twice over, by its own reaction and by being one-time, yet the hook
  // may run once. The second reaction still counts, so switching off in mid-firing does not cut
  // the list short.
  tap->AddReaction(std::make_shared<DeactivateActions>(std::vector<ActionProvider>{Provide(tap)}));
  tap->AddReaction(Count(fired));
  EXPECT_TRUE(tap->CheckAction(Vector2(10, 10)));
  EXPECT_FALSE(tap->IsActive());
  EXPECT_EQ(tap->deactivated, 1);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(log.Contains("Tap : t"));
}

TEST_F(ActionsTest, AThrowingReactionEndsTheFiringBeforeTheSwitchOff) {
  auto tap = std::make_shared<CountingTap>(Box("t", Vector3()));
  int later = 0;
  tap->AddReaction(std::make_shared<SimpleLambda>([] { throw std::runtime_error("bad"); }));
  tap->AddReaction(Count(later));
  // Reactions run in the order they were added, and the exception passes straight through to the
  // caller. It skips both the later reaction and the one-time switch-off, so the action remains
  // active.
  EXPECT_THROW(tap->Fire(), std::runtime_error);
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(tap->IsActive());
}

TEST_F(ActionsTest, HintsCycleWaitThenShowForFiveAndAHalfSeconds) {
  engine::SceneObject* target = Box("target", Vector3(100, 50, 7));
  auto* strip = target->AddComponent<SpriteStripRenderer>();
  auto tap = std::make_shared<TapAction>(target);
  // A one-time action would switch itself off at the tap further down, and the hint cycle could
  // not be followed past it.
  tap->SetIsOneTime(false);
  auto aid = std::make_shared<AidConfiguration>(target, 1, false);
  aid->SetOffset(Vector3(10, 20, 5));
  tap->SetAidConfiguration(aid);
  tap->SetAidIndicatorPrefab(
      engine::Template::FromJson(nlohmann::json{{"name", "Hint"}}, "Hint", "hint.json"));

  // 64 frames of 1/64 s add up to exactly 1 s without rounding, which is what lets the test tell
  // "greater than" from "greater or equal".
  Frames(*tap, 64);  // exactly 1 s: not yet (strictly greater)
  EXPECT_FALSE(tap->isAidingNow());
  Frames(*tap, 1);
  ASSERT_TRUE(tap->isAidingNow());
  ASSERT_NE(tap->aidIndicator(), nullptr);
  // x and y are the target plus the offset, 100 + 10 and 50 + 20. z is not the sum 7 + 5: the hint
  // has a depth of its own.
  EXPECT_EQ(tap->aidIndicator()->transform().position(), Vector3(110, 70, -25));

  // Firing a repeatable action without auto-disable leaves the hint cycle alone.
  tap->CheckAction(Vector2(100, 50));
  EXPECT_TRUE(tap->isAidingNow());

  // A tint other than white makes the reset at the end of the hint visible.
  strip->tint = engine::Color(1, 0, 0, 0.5f);
  Frames(*tap, 349);  // 5.45 s into the hint
  EXPECT_FALSE(tap->isAidingNow());
  EXPECT_EQ(strip->tint, engine::Color(1, 1, 1, 1));
  // The removed hint is looked for one frame later, since it need not be gone in the frame that
  // ends it.
  world.Step();
  EXPECT_EQ(engine::SceneObject::Find("Hint(Clone)"), nullptr);
  // The wait starts over after a hint: 66 frames are about 1.03 s, just beyond the configured
  // second.
  Frames(*tap, 66);
  EXPECT_TRUE(tap->isAidingNow());
}

TEST_F(ActionsTest, AutoDisableEndsHintsAtTheFirstFiring) {
  engine::SceneObject* target = Box("target", Vector3());
  auto tap = std::make_shared<TapAction>(target);
  tap->SetAidConfiguration(std::make_shared<AidConfiguration>(target, 0));
  Frames(*tap, 1);
  EXPECT_TRUE(tap->isAidingNow());  // wait 0: the first update after any time passed
  tap->CheckAction(Vector2());
  EXPECT_FALSE(tap->isAidingNow());
  EXPECT_FALSE(tap->GetAidConfiguration()->IsActive());
}

// A condition kind that exposes the delayed firing.
TEST_F(ActionsTest, ADelayedFiringIsInactiveDuringTheDelayAndDiesWithItsHost) {
  auto* host = world.CreateWith<CoroutineProxy>("host");
  // Both passes share one host, so the pass that destroys it has to come last. The condition holds
  // at once, and Update then starts the 0.5 s delay and switches the action off, so it cannot
  // start a second one.
  for (bool destroyHost : {false, true}) {
    int fired = 0;
    auto condition = std::make_shared<ConditionAction>([] { return true; }, 0.5f, host);
    condition->AddReaction(Count(fired));
    condition->Update();
    EXPECT_FALSE(condition->IsActive());
    if (destroyHost) engine::Destroy(&host->sceneObject());
    world.StepSeconds(0.6);
    EXPECT_EQ(fired, destroyHost ? 0 : 1) << destroyHost;
  }
}

struct SwipeCase {
  SwipeDirection direction;
  Vector2 start, end;
  bool ended;
  bool fires;
};

TEST_F(ActionsTest, SwipesFireOnlyWhenEndedOnTheTargetAndInTheirDirection) {
  engine::SceneObject* target = Box("s", Vector3());
  // Only the axis of the direction counts: (-5, 40) is a left swipe although it moves mostly
  // upward, and a single unit is enough for down. All accepts even a swipe that does not move.
  const SwipeCase cases[] = {
      {SwipeDirection::Up, {0, 0}, {0, 30}, true, true},
      {SwipeDirection::Up, {0, 0}, {0, 30}, false, false},
      {SwipeDirection::Up, {0, 0}, {30, 0}, true, false},  // no vertical movement
      {SwipeDirection::Down, {0, 0}, {0, -1}, true, true},
      {SwipeDirection::Left, {0, 0}, {-5, 40}, true, true},
      {SwipeDirection::Right, {0, 0}, {-5, 40}, true, false},
      {SwipeDirection::All, {10, 10}, {10, 10}, true, true},
      {SwipeDirection::All, {300, 0}, {0, 0}, true, false},  // began off the target
  };
  for (const SwipeCase& c : cases) {
    // A new action for each row, since one that has fired is switched off and would refuse the
    // rows after it.
    auto swipe = std::make_shared<SwipeAction>(target, c.direction);
    EXPECT_EQ(swipe->CheckAction(c.start, c.end, c.ended), c.fires)
        << static_cast<int>(c.direction) << " " << c.end.x << "," << c.end.y;
  }
}

TEST_F(ActionsTest, TapsUseAnyColliderShapeAndOtherKindsTheBox) {
  engine::SceneObject* round = world.Create("round");
  round->AddComponent<engine::CircleCollider2D>()->radius = 50;
  EXPECT_TRUE(std::make_shared<TapAction>(round)->CheckAction(Vector2(10, 10)));
  // The point lies about 14 units from the centre, well within the radius of 50. The long tap
  // refuses it only because the object has no box collider.
  EXPECT_FALSE(std::make_shared<LongTapAction>(round)->CheckAction(Vector2(10, 10)));
  EXPECT_FALSE(std::make_shared<TapAction>(nullptr)->CheckAction(Vector2()));
}

TEST_F(ActionsTest, ADragStartKeepsTheGrabOffsetOnlyWhenItAccepts) {
  auto drag = std::make_shared<DragStartAction>(Box("d", Vector3(100, 100, 0)));
  // Keeps the action active after the first grab, so the second check is refused for its position
  // and not for being switched off.
  drag->SetIsOneTime(false);
  EXPECT_TRUE(drag->CheckAction(Vector2(90, 120)));
  // The offset is the target position minus the touch: 100 - 90 = 10 and 100 - 120 = -20. Adding
  // it to a later touch puts the object back under the same grab point.
  EXPECT_EQ(drag->targetOffsetPosition, Vector2(10, -20));
  EXPECT_FALSE(drag->CheckAction(Vector2(400, 400)));
  EXPECT_EQ(drag->targetOffsetPosition, Vector2(10, -20));
}

TEST_F(ActionsTest, TimedKindsFireFromTheirUpdate) {
  int delayed = 0, condition = 0, immediate = 0;
  auto d = std::make_shared<DelayedAction>(0.0f);
  d->AddReaction(Count(delayed));
  auto c = std::make_shared<ConditionAction>([] { return true; });
  c->SetIsOneTime(false);
  c->AddReaction(Count(condition));
  auto i = std::make_shared<ImmediateAction>();
  i->AddReaction(Count(immediate));
  // No world step happens here, so game time stands still and a delay of 0 fires without any time
  // passing. The one-time kinds drop out after the first round; the repeating condition fires in
  // all three. The casts give the list a single element type.
  for (int frame = 0; frame < 3; ++frame)
    for (SceneActionBase* a :
         {static_cast<SceneActionBase*>(d.get()), static_cast<SceneActionBase*>(c.get()),
          static_cast<SceneActionBase*>(i.get())})
      if (a->IsActive()) a->Update();
  EXPECT_EQ(delayed, 1);
  EXPECT_EQ(condition, 3);
  EXPECT_EQ(immediate, 1);

  auto repeating = std::make_shared<DelayedAction>(0.5f);
  repeating->SetIsOneTime(false);
  int every = 0;
  repeating->AddReaction(Count(every));
  // 0.5 s is 32 frames, so firings fall on frames 32, 64, 96 and 128. The last coincides with the
  // end of the run, so reaching the interval exactly is enough here, unlike the wait for a hint.
  Frames(*repeating, 64 * 2);  // 2 s: at 0.5, 1.0, 1.5 and 2.0
  EXPECT_EQ(every, 4);
}

TEST_F(ActionsTest, ASpokenWordFiresATapWithoutCollider) {
  engine::SceneObject* bare = world.Create("bare");
  auto tap = std::make_shared<TapAction>(bare);
  int fired = 0;
  tap->AddReaction(Count(fired));
  // The spoken path asks for no position, so it needs neither a collider nor, as the last check
  // shows, a target.
  EXPECT_TRUE(tap->CheckSpeechRecognitionAction());
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(std::make_shared<TapAction>(nullptr)->CheckSpeechRecognitionAction());
}

TEST_F(ActionsTest, ASpokenSwipeResetsItsLastSquashToScaleOne) {
  engine::SceneObject* target = Box("s", Vector3());
  auto swipe = std::make_shared<SwipeAction>(target, SwipeDirection::Up);
  using Squash = ComponentLambda<engine::Transform, Vector3>;
  std::vector<Vector3> seen;
  auto setScale = [&seen](engine::Transform* t, Vector3 v) {
    t->SetLocalScale(v);
    seen.push_back(v);
  };
  auto first = std::make_shared<Squash>(target, setScale, Vector3(2, 2, 2));
  auto last = std::make_shared<Squash>(target, setScale, Vector3(3, 3, 3));
  swipe->AddReaction(first);
  swipe->AddReaction(last);
  swipe->CheckSpeechRecognitionAction();
  // Only the last reaction of this type has its value replaced, (3, 3, 3) by (1, 1, 1); the first
  // keeps its own. The target thus ends at its normal scale.
  EXPECT_EQ(seen, (std::vector<Vector3>{Vector3(2, 2, 2), Vector3(1, 1, 1)}));
}

TEST_F(ActionsTest, ProvidersAndParametersAreReadAtExecution) {
  std::shared_ptr<SceneActionBase> later;
  // The provider captures the variable by reference while it is still null. The action assigned
  // afterwards is switched off only if the provider is called at execution and not at
  // construction.
  auto switchOff =
      std::make_shared<DeactivateActions>(std::vector<ActionProvider>{[&later] { return later; }});
  later = std::make_shared<ImmediateAction>();
  switchOff->Execute(nullptr);
  EXPECT_FALSE(later->IsActive());

  // An empty list is accepted as it is. A provider that returns null is logged and passed over
  // without an exception.
  std::make_shared<ActivateActions>(std::vector<ActionProvider>{})->Execute(nullptr);
  std::make_shared<ActivateActions>(std::vector<ActionProvider>{[] {
    return nullptr;
  }})->Execute(nullptr);
  EXPECT_TRUE(log.Contains("a provider gave no action"));

  engine::SceneObject* o = world.Create("o");
  float got = 0;
  auto lambda = std::make_shared<ComponentLambda<engine::Transform, float>>(
      o, [&got](engine::Transform*, float v) { got = v; }, 1.0f);
  lambda->SetParameter(4.0f);
  lambda->Execute(nullptr);
  EXPECT_EQ(got, 4.0f);
}

TEST_F(ActionsTest, DelayedLambdasRunOncePerExecution) {
  auto* host = world.CreateWith<CoroutineProxy>("host");
  int n = 0;
  auto lambda = std::make_shared<SimpleDelayedLambda>([&n] { ++n; }, 0.25f, host);
  // The two runs overlap, each with its own delay. The second starts 4 frames (0.0625 s) later and
  // is due at about 0.31 s: near 0.26 s only the first has run, near 0.36 s both have.
  lambda->Execute(nullptr);
  world.Step(4);
  lambda->Execute(nullptr);
  world.StepSeconds(0.2);
  EXPECT_EQ(n, 1);
  world.StepSeconds(0.1);
  EXPECT_EQ(n, 2);
}

}  // namespace
