/*
 * Drives the loading covers through their whole life: a cover spawns leaves from a template, the
 * leaves sweep in, and stopping the cover turns them around for an exit sweep. Movement follows
 * scaled time, while the UI cover's stop delay is measured in real time, so the tests read both
 * clocks. The world-space cover and the leaf spawner are checked separately at the end. Screen and
 * time scale are global, so a test that changes them sets them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/stage.h"
#include "engine/core/type_registry.h"
#include "engine/platform/screen.h"
#include "engine/runtime/register_engine_types.h"
#include "engine/time/time.h"
#include "tests/frame/toolkit/widgets/widget_test_support.h"
#include "toolkit/widgets/falling_leaf.h"
#include "toolkit/widgets/leaf_movement.h"
#include "toolkit/widgets/leaf_movement_ui.h"
#include "toolkit/widgets/leaf_spawner.h"
#include "toolkit/widgets/loading_leaves_behaviour.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"
#include "toolkit/widgets/register_widget_types.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

// A cover of two leaves, one at x = 1000 and one at x = 1200. The base duration of 0.9 s
// keeps the sweeps' ends off the 1/16 s frame grid (the easing is exact at its end).
std::shared_ptr<engine::Template> Cover(const char* leafType = "LeafMovementUI") {
  // SetUp already calls this once and the world-space test calls it twice more, so registering the
  // same types again has to be harmless.
  RegisterWidgetTypes(engine::TypeRegistry::Global());
  nlohmann::json leaf = {{"type", leafType}, {"introDuration", 0.9}};
  return engine::Template::FromJson(
      {{"name", "Leaves"},
       {"children",
        {{{"name", "LeafA"}, {"transform", {{"position", {1000, 0, 0}}}}, {"components", {leaf}}},
         {{"name", "LeafB"},
          {"transform", {{"position", {1200, 0, 0}}}},
          {"components", {leaf}}}}}},
      "Leaves", "leaves.json");
}

class LoadingLeavesTest : public widgets_test::WidgetTest {
 protected:
  // The base fixture is set up first, and the template is assigned before a test calls
  // StartSpawning, which builds the leaves from it.
  void SetUp() override {
    WidgetTest::SetUp();
    SceneObject* o = world.Create("Cover");
    cover = o->AddComponent<LoadingLeavesBehaviourUI>();
    cover->leaves = Cover();
    ASSERT_NE(cover->leaves, nullptr);
  }

  // Leaves that are already being destroyed can still hang under the cover, so they are filtered
  // out. After a restart this leaves only the new pair.
  std::vector<LeafMovementUI*> Leaves() {
    std::vector<LeafMovementUI*> out;
    for (LeafMovementUI* l : cover->sceneObject().GetComponentsInChildren<LeafMovementUI>(true))
      if (!l->IsDestroying()) out.push_back(l);
    return out;
  }

  // Steps until this much scaled time has passed since `from`.
  void StepUntilScaled(float from, float seconds) {
    while (engine::Time::time() - from < seconds) world.Step();
  }

  LoadingLeavesBehaviourUI* cover = nullptr;
};

TEST_F(LoadingLeavesTest, SweepLengthFollowsTheScreenClass) {
  struct Case {
    int width, height;
    float sweep;
  };
  // The sweep is not one fixed multiple of the width: 2960 x 1440 gives 1.6 widths (4736), while
  // the other two give 2 widths (3840 and 2560).
  for (const Case& c : {Case{2960, 1440, 4736}, Case{1920, 1080, 3840}, Case{1280, 960, 2560}}) {
    engine::Screen::SetResolution(c.width, c.height);
    EXPECT_FLOAT_EQ(LeafMovementUI::SweepLength(), c.sweep) << c.width << "x" << c.height;
  }
  engine::Screen::SetResolution(1280, 800);
}

TEST_F(LoadingLeavesTest, LeavesSweepInHoverAndSweepOutOnScaledTime) {
  cover->StartSpawning(false);
  world.Step();  // the leaves start
  std::vector<LeafMovementUI*> leaves = Leaves();
  ASSERT_EQ(leaves.size(), 2u);
  LeafMovementUI* leaf = leaves[0];
  const float sweep = LeafMovementUI::SweepLength();
  EXPECT_FLOAT_EQ(leaf->xDestroy, sweep);
  // The sweep in takes twice the template's 0.9 s. Once the leaf is told to exit, the duration is
  // back at 0.9 s, as checked further down.
  EXPECT_FLOAT_EQ(leaf->introDuration, 1.8f);
  EXPECT_EQ(leaf->endPosition, leaf->startPosition - Vector3(sweep, 0, 0));
  const float t0 = leaf->tStart;

  // The eased sweep reaches 1 in single precision only from 1.7 durations (3.06 s) on:
  // until then y stays on its line, then the leaf hovers with a vertical wobble.
  StepUntilScaled(t0, 3.0f);
  EXPECT_FLOAT_EQ(leaf->transform().position().y, leaf->endPosition.y);
  StepUntilScaled(t0, 3.1f);
  // The hover adds a sine of amplitude 3 to the end height, running at 4 radians per second of
  // scaled time and shifted by the leaf's own random offset.
  const float wobble = std::sin(4 * (engine::Time::time() + leaf->randomOffset));
  EXPECT_NEAR(leaf->transform().position().y, leaf->endPosition.y + 3 * wobble, 1e-3);

  // Frozen while a window holds the time scale at 0.
  engine::Time::SetTimeScale(0);
  const Vector3 frozen = leaf->transform().position();
  world.Step(8);
  EXPECT_EQ(leaf->transform().position(), frozen);
  // The scale must be back at 1 before the next StepUntilScaled, which waits for scaled time and
  // would otherwise loop forever.
  engine::Time::SetTimeScale(1);

  cover->StopSpawning();
  const float stopAt = RealTime::time();
  while (!leaf->exit) world.Step();
  EXPECT_GE(RealTime::time() - stopAt, LoadingLeavesBehaviourUI::kStopDelay);
  EXPECT_FLOAT_EQ(leaf->introDuration, 0.9f);
  // The exit sweep has its own start time, so tStart is read again instead of reusing t0.
  const float t1 = leaf->tStart;
  // The leaf destroys itself during the steps below. The Ref turns false when that happens,
  // whereas the raw pointer would dangle.
  engine::Ref<LeafMovementUI> alive(leaf);
  StepUntilScaled(t1, 1.5f);
  ASSERT_TRUE(alive) << "still lingering at its end";
  EXPECT_NEAR(leaf->transform().position().x, leaf->endPosition.x, 1e-2);
  // The easing ends at 1.7 durations, here 1.7 * 0.9 = 1.53 s. The frame at 1.5 s still has the
  // leaf, and the next one, at 1.5625 s, is past the end.
  StepUntilScaled(t1, 1.56f);
  EXPECT_FALSE(alive);
  EXPECT_EQ(cover->sceneObject().children().size(), 1u) << "the cover's root stays";
}

TEST_F(LoadingLeavesTest, InvertMirrorsTheCoverAndSendsTheLeavesRight) {
  cover->StartSpawning(true);
  world.Step();
  ASSERT_EQ(cover->sceneObject().children().size(), 1u);
  // The mirroring sits on the cover's single root as a negative x scale, while each leaf also gets
  // its own invert flag and a target to its right.
  EXPECT_EQ(cover->sceneObject().children()[0]->transform().localScale().x, -1);
  for (LeafMovementUI* leaf : Leaves()) {
    EXPECT_TRUE(leaf->invert);
    EXPECT_GT(leaf->endPosition.x, leaf->startPosition.x);
  }
}

TEST_F(LoadingLeavesTest, StartingAgainReplacesTheCoverAndAPendingStopSendsTheNewLeavesOut) {
  cover->StartSpawning(false);
  world.Step();
  engine::Ref<LeafMovementUI> first(Leaves()[0]);

  cover->StopSpawning();
  world.Step();  // well within the 0.25 s stop delay
  cover->StartSpawning(false);
  world.Step();
  EXPECT_FALSE(first) << "the old cover goes at once";
  std::vector<LeafMovementUI*> fresh = Leaves();
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_FALSE(fresh[0]->exit);

  // Restarting does not cancel the earlier stop. Its delay has been running since StopSpawning, so
  // these 0.25 s on top of the frames already stepped are enough to send the new leaves out.
  world.StepSeconds(0.25);
  for (LeafMovementUI* leaf : Leaves()) EXPECT_TRUE(leaf->exit);
}

TEST_F(LoadingLeavesTest, TheWorldSpaceCoverAimsAtAFixedEdge) {
  SceneObject* o = world.Create("WorldCover");
  auto* twin = o->AddComponent<LoadingLeavesBehaviour>();
  twin->leaves = Cover("LeafMovement");
  // This cover takes a second template for its exit besides the one it spawns from.
  twin->leavesExit = Cover("LeafMovement");
  twin->StartSpawning(true);
  world.Step();
  std::vector<LeafMovement*> leaves = o->GetComponentsInChildren<LeafMovement>();
  ASSERT_EQ(leaves.size(), 2u);
  EXPECT_FLOAT_EQ(leaves[0]->xDestroy, 2100);
  EXPECT_EQ(leaves[0]->endPosition, leaves[0]->startPosition + Vector3(2100, 0, 0));
  twin->StopSpawning();
  EXPECT_TRUE(leaves[0]->exit) << "the world-space stop does not wait";
  EXPECT_FLOAT_EQ(leaves[0]->endPosition.x, 1400);
}

TEST_F(LoadingLeavesTest, TheSpawnerUsesItsTemplatesInTurn) {
  SceneObject* o = world.Create("Spawner");
  // The object stays inactive while the template list is filled, so the spawner does not begin
  // with an empty list.
  o->SetActive(false);
  auto* spawner = o->AddComponent<LeafSpawner>();
  std::vector<std::string> names;
  for (const char* name : {"First", "Second", "Third"}) {
    auto t = engine::Template::FromJson(
        {{"name", name}, {"components", {{{"type", "FallingLeaf"}}}}}, name, "leaf.json");
    ASSERT_NE(t, nullptr);
    spawner->leavesPrefab.push_back(t);
  }
  o->SetActive(true);
  world.StepSeconds(13);  // at least four spawns at 2 or 3 s each
  for (auto& child : o->children()) names.push_back(child->name);
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[0], "First(Clone)");
  EXPECT_EQ(names[1], "Second(Clone)");
  EXPECT_EQ(names[2], "Third(Clone)");
  // Three templates are in the list, so the fourth spawn wraps round to the first.
  EXPECT_EQ(names[3], "First(Clone)");
}

}  // namespace
