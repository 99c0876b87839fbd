// The scene base: registry, gesture dispatch and counting, the modal and flag rules, and
// the three scores it records.
#include <cmath>
#include <memory>
#include <vector>

#include "frame/plugin/speech_recognition.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "tests/scene_engine/scene_fixture.h"
#include "toolkit/widgets/ui_window.h"

using engine::Vector2;
using engine::Vector3;
using scene_test::LambdaScene;

namespace {

// Each test builds a LambdaScene through a setup lambda that registers actions, drives it with
// taps, drags, frames or spoken words, then reads back the scene's counters and those the
// reactions raise. Reactions write to the test's local variables through references, so those
// locals are declared before the scene is set up. The two score tests take another path: they
// write counters, settings and start time straight into the scene's fields, so no gesture
// influences the numbers. Expected miss counts include touch-downs and pan updates, because one
// finger movement reaches the scene as several gestures.
class SceneManagerBaseTest : public scene_test::SceneFixture {};

// The reaction keeps a reference, so n has to live as long as the action can fire. Several actions
// may share one counter, which then holds the sum of their runs.
std::shared_ptr<SceneReactionBase> Count(int& n) {
  return std::make_shared<SimpleLambda>([&n] { ++n; });
}

TEST_F(SceneManagerBaseTest, ATapGoesToTheFirstTapActionOnlyAndItsTouchDownIsAMiss) {
  engine::SceneObject* a = Box("a", Vector3(0, 0, 0));
  engine::SceneObject* b = Box("b", Vector3(20, 0, 0));
  int first = 0, second = 0;
  LambdaScene* scene = Scene([&](LambdaScene& s) {
    auto tapA = s.RegisterAction(std::make_shared<TapAction>(a), {Count(first)});
    // A repeating action is still registered at the second tap, so that tap misses because of its
    // position and not because the action is spent.
    tapA->SetIsOneTime(false);
    tapA->SetIsMainAction(true);
    s.RegisterAction(std::make_shared<TapAction>(b), {Count(second)});
  });
  EXPECT_EQ(SceneManagerBase::CurrentSceneManager(), scene);
  // The point lies midway between the two centres, x = 0 and x = 20, so nearness cannot pick the
  // winner; a wins by being registered first.
  Tap(10, 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(scene->goodTaps(), 1);
  EXPECT_EQ(scene->mainTaps(), 1);
  EXPECT_EQ(scene->missedTaps(), 1);  // the touch-down found no drag start
  Tap(400, 300);
  EXPECT_EQ(scene->goodTaps(), 1);
  EXPECT_EQ(scene->missedTaps(), 3);  // the tap and its touch-down
}

TEST_F(SceneManagerBaseTest, ADragStartTakesTheTouchDownThenMovesAndEndsReachEveryAction) {
  engine::SceneObject* block = Box("block", Vector3(0, 0, 0));
  std::vector<Vector2> moves;
  int ends = 0;
  LambdaScene* scene = Scene([&](LambdaScene& s) {
    auto start = s.RegisterAction(std::make_shared<DragStartAction>(block), {});
    start->SetIsMainAction(true);
    auto move = s.RegisterAction(std::make_shared<DragMoveAction>(), {});
    // A one-time action would stop after the first move, and the last recorded position would not
    // reach x = 110.
    move->SetIsOneTime(false);
    // A plain pointer is captured because the action holds this reaction; a shared_ptr inside the
    // lambda would make the two keep each other alive.
    auto* raw = move.get();
    move->AddReaction(
        std::make_shared<SimpleLambda>([&moves, raw] { moves.push_back(raw->position); }));
    auto end = s.RegisterAction(std::make_shared<DragEndAction>(), {Count(ends)});
  });
  Drag(Vector2(10, 10), Vector2(110, 10));
  // Only the drag start counts as good, although the move and end actions run as well. It also
  // takes the touch-down, which leaves the misses to the pan: 19 updates after the first plus the
  // end give 20.
  EXPECT_EQ(scene->goodTaps(), 1);
  EXPECT_EQ(scene->mainTaps(), 1);
  // The same finger is also a pan that no swipe action takes: each of its updates after the
  // first, and its end, count as misses.
  EXPECT_EQ(scene->missedTaps(), 20);  // 20 moves: the first records the start
  // Stops the test here on an empty list, since back() on an empty vector is undefined.
  ASSERT_FALSE(moves.empty());
  EXPECT_NEAR(moves.back().x, 110, 0.01f);
  EXPECT_EQ(ends, 1);
}

TEST_F(SceneManagerBaseTest, AFinishedSwipeFiresEverySwipeActionItStartedOn) {
  engine::SceneObject* target = Box("target", Vector3(0, 0, 0));
  int fired = 0;
  LambdaScene* scene = Scene([&](LambdaScene& s) {
    s.RegisterAction(std::make_shared<SwipeAction>(target, SwipeDirection::Right), {Count(fired)})
        ->SetIsMainAction(true);
    s.RegisterAction(std::make_shared<SwipeAction>(target, SwipeDirection::All), {Count(fired)});
    s.RegisterAction(std::make_shared<SwipeAction>(target, SwipeDirection::Left), {Count(fired)});
  });
  Drag(Vector2(0, 0), Vector2(200, 0), 10);
  // The three actions share one counter: Right and All match a drag from x = 0 to x = 200, and a
  // wrongly fired Left would make it 3.
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(scene->goodTaps(), 2);
  EXPECT_EQ(scene->mainTaps(), 1);
  // Every pan update after the first is an unfinished swipe nobody takes; the touch-down too.
  EXPECT_GT(scene->missedTaps(), 1);
}

TEST_F(SceneManagerBaseTest, NothingCountsWhileAWindowIsOpen) {
  engine::SceneObject* a = Box("a", Vector3(0, 0, 0));
  int fired = 0;
  LambdaScene* scene = Scene([&](LambdaScene& s) {
    auto tap = s.RegisterAction(std::make_shared<TapAction>(a), {Count(fired)});
    tap->SetIsOneTime(false);
    std::make_shared<TapAction>(a)->SetSpeechRecognitionKeys(std::vector<std::string>{"kelowisp"});
  });
  auto* window = world.CreateWith<UIWindow>("Popup");
  world.Step();
  window->OpenPanel(nullptr);
  Tap(0, 0);
  Tap(300, 300);
  Drag(Vector2(0, 0), Vector2(100, 0), 5);
  Tollivar::SpeechRecognition::StartRecognition();
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(scene->goodTaps() + scene->missedTaps(), 0);
  window->ClosePanel();
  world.Step(2);
  // The same tap now fires, which shows that the open window held the earlier ones back and not a
  // faulty registration.
  Tap(0, 0);
  EXPECT_EQ(fired, 1);
}

TEST_F(SceneManagerBaseTest, TheSettingsFlagEmptiesTheWalkSoEverythingIsAMiss) {
  engine::SceneObject* a = Box("a", Vector3(0, 0, 0));
  int fired = 0, updated = 0;
  LambdaScene* scene = Scene([&](LambdaScene& s) {
    s.RegisterAction(std::make_shared<TapAction>(a), {Count(fired)});
    auto every = s.RegisterAction(std::make_shared<ImmediateAction>(), {Count(updated)});
    // Repeating makes this action a probe that runs on every walk, so a counter that stands still
    // means the walk visited nothing.
    every->SetIsOneTime(false);
  });
  AudioManager::SetSettingsWindowOpen(true);
  // The frames played so far have already run the probe, so the check compares with this value and
  // not with zero.
  int before = updated;
  Tap(0, 0);
  EXPECT_EQ(updated, before);
  EXPECT_EQ(fired, 0);
  // Unlike under an open window, the tap and its touch-down are still counted here.
  EXPECT_EQ(scene->missedTaps(), 2);
}

TEST_F(SceneManagerBaseTest, SpokenWordsMatchKeysInAnyCase) {
  // A bare object is enough, because words and not touches trigger the actions.
  engine::SceneObject* a = world.Create("speaker");
  int fired = 0;
  LambdaScene* scene = Scene([&](LambdaScene& s) {
    s.RegisterAction(std::make_shared<TapAction>(a), {Count(fired)})
        ->SetSpeechRecognitionKeys(std::vector<std::string>{"Apple", "KeLoWiSp"});
    s.RegisterAction(std::make_shared<TapAction>(a), {Count(fired)});  // no key list
  });
  Tollivar::SpeechRecognition::StartRecognition();  // says "kelowisp"
  // The match is the second key in the list, so the search goes past "Apple". Both actions share
  // the counter, so 1 also shows that the one without keys stayed silent.
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(scene->goodTaps(), 1);
  Tollivar::SpeechRecognition::StartRecognition();  // the keyed action is spent
  EXPECT_EQ(scene->missedTaps(), 1);
}

TEST_F(SceneManagerBaseTest, ClearingDuringAWalkGoesOnAtTheNextIndexOfTheNewSet) {
  int replacedFirst = 0, replacedSecond = 0;
  Scene([&](LambdaScene& s) {
    // The reaction runs after this setup lambda has returned, so it carries the scene's address by
    // value.
    LambdaScene* scene = &s;
    s.RegisterAction(
        std::make_shared<ImmediateAction>(),
        {std::make_shared<SimpleLambda>([scene, &replacedFirst, &replacedSecond] {
          scene->ClearActions();
          // Registration order matters: this action gets index 0, which the running walk has
          // already passed, and the next one gets index 1, which the walk visits next.
          scene->RegisterAction(std::make_shared<ImmediateAction>(), {Count(replacedFirst)});
          scene->RegisterAction(std::make_shared<ImmediateAction>(), {Count(replacedSecond)});
        })});
  });
  // The start frame's walk ran the first action; the new index 0 is not visited again.
  EXPECT_EQ(replacedFirst, 0);
  EXPECT_EQ(replacedSecond, 1);
  // A new walk starts again at index 0 and reaches the action that was passed over.
  world.Step();
  EXPECT_EQ(replacedFirst, 1);
}

TEST_F(SceneManagerBaseTest, NamesFindTheFirstRegistrationAndTheLastManagerGoesWithAnyOne) {
  LambdaScene* first = Scene([](LambdaScene& s) {
    auto a = std::make_shared<ImmediateAction>();
    a->SetName("x");
    // The flag tells the two actions named "x" apart: finding an inactive one proves that the
    // first registration was returned and that being inactive does not hide it.
    a->SetIsActive(false);
    s.RegisterAction(a, {});
    auto b = std::make_shared<ImmediateAction>();
    b->SetName("x");
    s.RegisterAction(b, {});
  });
  EXPECT_FALSE(first->GetActionByName("x")->IsActive());
  EXPECT_EQ(first->GetActionByName("nope"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Could not find action with name: nope"));

  LambdaScene* second = Scene(nullptr);
  EXPECT_EQ(SceneManagerBase::CurrentSceneManager(), second);
  // The older scene is destroyed while the newer one is current, yet the current manager becomes
  // null instead of staying at the newer one.
  engine::Destroy(&first->sceneObject());
  world.Step();
  EXPECT_EQ(SceneManagerBase::CurrentSceneManager(), nullptr);
}

// One row of the score table: three counters and two table values go in, two scores come out. The
// bonuses are cast to int before they are mapped, so only whole numbers keep their value.
struct ScoreCase {
  int good, main, missed;
  float bonus, recognitionBonus;
  float interactivity, recognition;  // as computed, before clamping
};

TEST_F(SceneManagerBaseTest, ScoresFollowTheTablesAtTheChildsAge) {
  // The rows fit interactivity = good / (good - |missed - bonus|), with 1 for a zero divisor: 4 /
  // (4 - |1 - 2|) is 4/3, while 3 - |5 - 2| is 0 and gives 1. Recognition fits (main + bonus) /
  // good, capped at 1 and 1 without good taps: (1 + 0) / 5 is 0.2.
  const ScoreCase cases[] = {
      {0, 0, 0, 2, 3, 0, 1},        {2, 0, 0, 2, 3, 1, 1}, {1, 0, 0, 2, 3, -1, 1},
      {4, 1, 1, 2, 3, 4.0f / 3, 1}, {3, 0, 5, 2, 0, 1, 0}, {0, 0, 0, 0, 0, 1, 1},
      {5, 1, 0, 0, 0, 1, 0.2f},
  };
  LambdaScene* scene = Scene(nullptr);
  for (const ScoreCase& c : cases) {
    // Fresh settings keep the previous row's mappings out of this one.
    scene->childPerformanceSettings = ChildPerformanceSettings();
    scene->childPerformanceSettings.InteractivityBonus.MapIndex(3, static_cast<int>(c.bonus));
    // A decoy: if the lookup missed the entry for age 3, the bonus would be 99 and the expected
    // scores would not come out.
    scene->childPerformanceSettings.InteractivityBonus.SetDefaultValue(99);
    scene->childPerformanceSettings.RecognitionBonus.MapIndex(3,
                                                              static_cast<int>(c.recognitionBonus));
    scene->goodTapsCount = c.good;
    scene->mainTapCount = c.main;
    scene->missedTapsCount = c.missed;
    EXPECT_FLOAT_EQ(scene->Interactivity(), c.interactivity) << c.good << "/" << c.missed;
    EXPECT_FLOAT_EQ(scene->Recognition(), c.recognition) << c.good << "/" << c.main;
  }

  struct Span {
    double seconds;
    float coordination;
  } spans[] = {{8, 1}, {27.5, 0.5f}, {60, 0}};
  auto& s = scene->childPerformanceSettings;
  // Coordination falls in a straight line between the two durations: (45 - 27.5) / (45 - 10) =
  // 0.5. Below 10 seconds it stays at 1, above 45 at 0.
  s.CoordinationMinDuration.MapIndex(3, 10);
  s.CoordinationMaxDuration.MapIndex(3, 45);
  for (const Span& span : spans) {
    // Moving the start into the past gives the wanted duration without stepping frames.
    scene->startTime = engine::Time::time() - static_cast<float>(span.seconds);
    EXPECT_NEAR(scene->Coordination(), span.coordination, 1e-4f) << span.seconds;
  }
}

TEST_F(SceneManagerBaseTest, RecordsAreClampedOrSkipped) {
  LambdaScene* scene = Scene(nullptr);
  scene->childPerformanceSettings.InteractivityBonus.SetDefaultValue(2);
  scene->goodTapsCount = 1;  // interactivity -1
  world.StepSeconds(1);      // coordination with empty tables: 0 once time has passed
  scene->RegisterChildStats(false);
  scene->RegisterChildStats(true);
  // The setting marks the record as skipped even though the argument is false. A skipped call
  // still appends a record, hence three in all.
  scene->childPerformanceSettings.SkipCollection = true;
  scene->RegisterChildStats(false);
  const auto& records = Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].SceneId, "TestScene");
  EXPECT_FALSE(records[0].Skipped);
  EXPECT_EQ(records[0].Interaction, 0);
  EXPECT_EQ(records[0].Coordination, 0);
  EXPECT_EQ(records[0].Recognition, 0.0f);  // (0 + 0) / 1
  EXPECT_TRUE(records[1].Skipped);
  EXPECT_TRUE(records[2].Skipped);
}

}  // namespace
