/*
 * Runs UIComponent inside a live scene world to pin down when its template methods run, which
 * UILayer objects it collects in parentLayers, and how AreParentsEnabled judges them. A probe
 * subclass writes its hook calls to one shared vector, while UILayer and UIButton show the effect
 * on real widgets. The layer cases build the hierarchy first and then step the world, because the
 * list is taken at start and a step is what starts a component. The last case covers
 * CoroutineProxy, whose routines end when its object is switched off.
 */
#include "toolkit/widgets/ui_component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/testing/world.h"
#include "tests/frame/toolkit/widgets/widget_test_support.h"
#include "toolkit/widgets/coroutine_proxy.h"
#include "toolkit/widgets/ui_button.h"
#include "toolkit/widgets/ui_layer.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using widgets_test::WidgetTest;

// Shared by all probes in the process, so a test that compares it has to clear it first.
std::vector<std::string> g_calls;

// Records the order of the template methods in g_calls.
class LifecycleProbe : public UIComponent {
 public:
  size_t layersAtStart = 0;
  void OnStartCore() override {
    // Taken inside the start hook, so a test can show that the layers are already collected when
    // OnStartCore runs.
    layersAtStart = parentLayers.size();
    g_calls.push_back("start");
  }
  void OnUpdateCore() override { g_calls.push_back("update"); }
  void OnDestroyCore() override { g_calls.push_back("destroy"); }
  void OnEnableCore() override { g_calls.push_back("enable"); }
};

using UIComponentTest = WidgetTest;

TEST_F(UIComponentTest, EngineHooksReachTheTemplateMethodsInOrder) {
  SceneObject* o = world.Create("probe");
  // With the object inactive, the enable hook waits for SetActive(true) instead of running during
  // AddComponent.
  o->SetActive(false);
  g_calls.clear();
  o->AddComponent<LifecycleProbe>();
  o->SetActive(true);
  world.Step();
  // Off and on again adds a second "enable" but no second "start". No step follows, so "update" is
  // logged once.
  o->SetActive(false);
  o->SetActive(true);
  engine::DestroyImmediate(o);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"enable", "start", "update", "enable", "destroy"}));
}

TEST_F(UIComponentTest, ParentLayersAreTheOwnObjectsThenTheAncestorsTakenAtStart) {
  SceneObject* outer = world.Create("outer");
  auto* outerLayer = outer->AddComponent<UILayer>();
  SceneObject* inner = world.Create("inner", &outer->transform());
  auto* innerLayer = inner->AddComponent<UILayer>();
  // Two layers on one object: both are captured, in the order they were added, ahead of the layer
  // on the parent.
  auto* ownLayer = inner->AddComponent<UILayer>();
  world.Step();
  ASSERT_EQ(ownLayer->parentLayers.size(), 3u);
  EXPECT_EQ(ownLayer->parentLayers[0], innerLayer);
  EXPECT_EQ(ownLayer->parentLayers[1], ownLayer);
  EXPECT_EQ(ownLayer->parentLayers[2], outerLayer);
}

TEST_F(UIComponentTest, AreParentsEnabledFollowsEveryCapturedLayer) {
  // No layer on or above this object, so the list stays empty, and an empty list counts as
  // enabled.
  SceneObject* lone = world.Create("lone");
  auto* loneProbe = lone->AddComponent<LifecycleProbe>();

  SceneObject* outer = world.Create("outer");
  auto* outerLayer = outer->AddComponent<UILayer>();
  SceneObject* inner = world.Create("inner", &outer->transform());
  auto* innerLayer = inner->AddComponent<UILayer>();
  world.Step();

  EXPECT_TRUE(loneProbe->parentLayers.empty());
  EXPECT_TRUE(loneProbe->AreParentsEnabled());

  outerLayer->isEnabled = false;
  EXPECT_FALSE(innerLayer->AreParentsEnabled()) << "an outer layer switched off";
  outerLayer->isEnabled = true;
  innerLayer->isEnabled = false;
  EXPECT_FALSE(innerLayer->AreParentsEnabled()) << "a layer tests its own switch too";
  EXPECT_TRUE(outerLayer->AreParentsEnabled()) << "layers below do not count";
}

TEST_F(UIComponentTest, LayersAddedAfterStartAreNotSeenAndDestroyedOnesNoLongerCount) {
  SceneObject* root = world.Create("root");
  auto* early = root->AddComponent<UILayer>();
  SceneObject* child = world.Create("child", &root->transform());
  auto* probe = child->AddComponent<LifecycleProbe>();
  world.Step();
  EXPECT_EQ(probe->layersAtStart, 1u);

  // Added to an ancestor after the probe started, so it is not in the list and its switch has no
  // effect.
  auto* late = root->AddComponent<UILayer>();
  late->isEnabled = false;
  EXPECT_TRUE(probe->AreParentsEnabled());

  early->isEnabled = false;
  EXPECT_FALSE(probe->AreParentsEnabled());
  // The destroy takes effect during the next step. The layer was switched off, so the result
  // turning true shows that a destroyed entry is skipped.
  engine::Destroy(early);
  world.Step();
  EXPECT_TRUE(probe->AreParentsEnabled());
}

TEST_F(UIComponentTest, AButtonBelowASwitchedOffOuterLayerIgnoresTaps) {
  StepReal(1);  // past the click guard of a new button
  SceneObject* outer = world.Create("outer");
  auto* outerLayer = outer->AddComponent<UILayer>();
  SceneObject* inner = world.Create("inner", &outer->transform());
  // Stays switched on, so that only the outer layer can be what blocks the tap.
  inner->AddComponent<UILayer>();
  SceneObject* o = Boxed("button", Vector2(0, 0), &inner->transform());
  auto* button = o->AddComponent<UIButton>();
  int clicks = 0;
  button->OnClick.Add([&](UIButton&) { ++clicks; });
  world.Step();

  outerLayer->isEnabled = false;
  TapWorld(Vector2(0, 0));
  EXPECT_EQ(clicks, 0);
  outerLayer->isEnabled = true;
  TapWorld(Vector2(0, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIComponentTest, CoroutineProxyHostsRoutinesThatStopWithItsObject) {
  SceneObject* host = world.Create("host");
  auto* proxy = host->AddComponent<CoroutineProxy>();
  struct Counter {
    static engine::Routine Count(int* n) {
      for (;;) {
        ++*n;
        co_await engine::NextFrame();
      }
    }
  };
  int n = 0;
  // The routine runs up to its first co_await inside StartRoutine, which makes n 1. Three steps
  // then resume it three times, giving 4.
  proxy->StartRoutine(Counter::Count(&n));
  world.Step(3);
  EXPECT_EQ(n, 4);
  host->SetActive(false);
  world.Step(3);
  EXPECT_EQ(n, 4);
}

}  // namespace
