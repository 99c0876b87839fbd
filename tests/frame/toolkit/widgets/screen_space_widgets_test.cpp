// The widgets that stand on screen-space controls: handlers bound to a canvas button, a
// window's close surface and the blinking button.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "tests/frame/toolkit/widgets/widget_test_support.h"
#include "toolkit/widgets/blink_button_behavior.h"
#include "toolkit/widgets/ui_button_handler_base.h"
#include "toolkit/widgets/ui_window.h"

namespace {

using engine::SceneObject;
using engine::Time;
using engine::Vector2;
using engine::Vector3;
using engine::ui::Button;

// Counts the runs, so that a test can tell one run from none or from two.
class CountingHandler : public UIButtonHandlerBase {
 public:
  int clicks = 0;
  void OnButtonClick() override { ++clicks; }
};

// Lets a test decide the answer of CanClose, and change it while the window is open.
class ClosableWindow : public UIWindow {
 public:
  bool closable = true;
  bool CanClose() override { return closable; }
};

// A popup of the confirmation kind, as the Ok / Cancel popups build on the window.
class ConfirmationPopup : public ClosableWindow {
 public:
  // The buttons are bound at the start, so "Ok" and "Cancel" have to exist below the popup before
  // it starts; MakePopup creates them before any step.
  void OnStartCore() override {
    UIWindow::OnStartCore();
    BindConfirmationButtons();
  }
  // The Escape check runs in the update, after the window's own, and so needs no escapeEnabled.
  void OnUpdateCore() override {
    UIWindow::OnUpdateCore();
    CloseOnEscapeAlways();
  }
};

class ScreenSpaceWidgetsTest : public widgets_test::WidgetTest {
 protected:
  // A popup with "Ok" and "Cancel" buttons below it, never closable by tap or surface.
  ConfirmationPopup* MakePopup() {
    SceneObject* o = world.Create("popup");
    auto* popup = o->AddComponent<ConfirmationPopup>();
    popup->closable = false;
    // The row in between makes the buttons grandchildren of the popup, so binding has to look
    // deeper than its direct children.
    SceneObject* row = world.Create("row", &o->transform());
    ok = world.Create("Ok", &row->transform())->AddComponent<Button>();
    cancel = world.Create("Cancel", &row->transform())->AddComponent<Button>();
    // Switched off before the first step; the tests bring the popup up through OpenPanel.
    o->SetActive(false);
    return popup;
  }
  Button* ok = nullptr;
  Button* cancel = nullptr;
  // What the OpenPanel callbacks received, in order of closing.
  std::vector<bool> results;
};

TEST_F(ScreenSpaceWidgetsTest, ACanvasButtonRunsItsHandlerWhateverIsEnabledSays) {
  SceneObject* o = world.Create("button");
  auto* button = o->AddComponent<Button>();
  auto* handler = o->AddComponent<CountingHandler>();
  handler->isEnabled = false;
  // The handler finds its button when it starts, so a step has to pass before the press.
  world.Step();
  button->Press();
  EXPECT_EQ(handler->clicks, 1);
}

// The wait counts scaled time, so nothing delayed runs while a window is open. (A delayed
// handler on a window's own button would go with the window's object when it closes:
// windows never mark their own handlers delayed.)
TEST_F(ScreenSpaceWidgetsTest, ADelayedCanvasHandlerWaitsWhileAWindowHoldsTheClock) {
  auto* window = world.Create("popup")->AddComponent<UIWindow>();
  SceneObject* o = world.Create("button");
  auto* button = o->AddComponent<Button>();
  auto* handler = o->AddComponent<CountingHandler>();
  handler->delayed = true;
  world.Step();
  // Opened without a callback: here the window matters just for stopping scaled time.
  window->OpenPanel(nullptr);
  button->Press();
  world.StepSeconds(2);
  EXPECT_EQ(handler->clicks, 0) << "0.4 s of scaled time never pass at time scale 0";
  window->ClosePanel();
  // The 0.4 s begin to pass once the window is closed: after 0.3 s the handler still waits, after
  // 0.5 s in all it has run.
  world.StepSeconds(0.3);
  EXPECT_EQ(handler->clicks, 0);
  world.StepSeconds(0.2);
  EXPECT_EQ(handler->clicks, 1);
}

TEST_F(ScreenSpaceWidgetsTest, OkAndCancelCloseAConfirmationPopupWhateverCanCloseSays) {
  ConfirmationPopup* popup = MakePopup();
  // The same popup is opened twice, closed by Ok in the first round and by Cancel in the second,
  // so it also has to be reusable.
  for (bool okPressed : {true, false}) {
    popup->OpenPanel([this](bool r) { results.push_back(r); });
    world.Step(2);
    (okPressed ? ok : cancel)->Press();
    EXPECT_FALSE(UIWindow::IsWindowOpen());
    (okPressed ? cancel : ok)->Press();  // a second click while closing changes nothing
    world.Step();
  }
  // Four presses give two results: the second press of each round adds none.
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(ScreenSpaceWidgetsTest, EscapeClosesAConfirmationPopupWithoutEscapeEnabled) {
  ConfirmationPopup* popup = MakePopup();
  popup->OpenPanel([this](bool r) { results.push_back(r); });
  world.Step(2);
  // Set to true beforehand, so the false that arrives shows that Escape overrides a result already
  // stored.
  popup->dialogResult = true;
  engine::InputScript::KeyPress(engine::KeyCode::Escape);
  world.Step(3);
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(ScreenSpaceWidgetsTest, TheCloseSurfaceClosesAClosableOpenWindowWithFalse) {
  SceneObject* o = world.Create("popup");
  // The surface is a button on the window's own object, not one below it.
  auto* surface = o->AddComponent<Button>();
  auto* window = o->AddComponent<ClosableWindow>();
  world.Step();
  std::vector<bool> results;
  window->OpenPanel([&](bool r) { results.push_back(r); });
  window->dialogResult = true;
  // While CanClose refuses, the press must leave the window open and report nothing; the same
  // press closes it once CanClose agrees.
  window->closable = false;
  surface->Press();
  EXPECT_TRUE(window->IsOpened());
  window->closable = true;
  surface->Press();
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(ScreenSpaceWidgetsTest, AClickDuringABlinkStopsTheBlinkingForGood) {
  SceneObject* o = world.Create("blinking");
  o->AddComponent<engine::ui::RectTransform>();
  auto* button = o->AddComponent<Button>();
  auto* animator = o->AddComponent<engine::Animator>();
  auto* blink = o->AddComponent<BlinkButtonBehavior>();
  blink->blinkDelay = 1;
  world.Step();
  // The first blink begins after 2 s, so this stops about 0.1 s into it. The animator is off
  // during a blink, while the routine itself sets the scale.
  world.StepSeconds(2.1);
  EXPECT_FALSE(animator->enabled()) << "blinking";
  EXPECT_GT(o->transform().localScale().x, 1);
  EXPECT_EQ(o->transform().localScale().z, 1);

  // The click switches the animator back on within the call, but the scale is checked one step
  // later.
  button->Press();
  EXPECT_TRUE(animator->enabled()) << "at the click";
  world.Step();
  EXPECT_EQ(o->transform().localScale(), Vector3::one());
  // Long enough to expose a routine left running: a round is 2.4 s of blinks and a 1 s pause, so
  // the next one would start about 5.4 s after the beginning and be under way now.
  world.StepSeconds(5);
  EXPECT_EQ(o->transform().localScale(), Vector3::one()) << "no further blinks";
  EXPECT_TRUE(animator->enabled());
}

TEST_F(ScreenSpaceWidgetsTest, BlinkingStartsOverAfterTheBehaviourIsSwitchedOffAndOn) {
  SceneObject* o = world.Create("blinking");
  o->AddComponent<engine::ui::RectTransform>();
  o->AddComponent<Button>();
  auto* blink = o->AddComponent<BlinkButtonBehavior>();
  world.Step();
  world.StepSeconds(1);
  // Halfway through the first wait of 2 s. If the old routine survived, it would reach 2.5 s at
  // the next check and be blinking; the new one has then waited 1.5 s, and passes 2 s with the 0.6
  // s after that.
  blink->SetEnabled(false);
  blink->SetEnabled(true);
  world.StepSeconds(1.5);
  EXPECT_EQ(o->transform().localScale(), Vector3::one()) << "the old routine was stopped";
  world.StepSeconds(0.6);
  EXPECT_GT(o->transform().localScale().x, 1) << "2 s after the restart";
}

TEST_F(ScreenSpaceWidgetsTest, BlinksRepeatUntilTheFirstClick) {
  SceneObject* o = world.Create("blinking");
  o->AddComponent<engine::ui::RectTransform>();
  o->AddComponent<Button>();
  o->AddComponent<engine::Animator>();
  auto* blink = o->AddComponent<BlinkButtonBehavior>();
  blink->blinkDelay = 1;
  world.Step();
  // 2 s, then three blinks of 0.8 s, a pause of 1 s, and blinking again.
  world.StepSeconds(2 + 2.4 + 0.5);
  EXPECT_EQ(o->transform().localScale(), Vector3::one()) << "in the pause";
  world.StepSeconds(0.7);
  EXPECT_GT(o->transform().localScale().x, 1) << "the next round";
}

}  // namespace
