/*
 * Checks the stack of open UIWindow objects and what hangs on it: the time scale, video clips,
 * input and the result callback. Opening the first window sets the time scale to 0 and pauses the
 * clips, and closing the last one undoes both; windows in between only hand input up and down the
 * stack. A window without an animator opens and closes within the call, while an animated one
 * finishes when its clip fires an end event. The fixture therefore builds both kinds, switched
 * off, and collects callback results in a vector.
 */
#include "toolkit/widgets/ui_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/stage.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/runtime/register_engine_types.h"
#include "tests/frame/toolkit/widgets/widget_test_support.h"
#include "toolkit/video/clip_player.h"
#include "toolkit/video/video_clip_state_machine.h"
#include "toolkit/widgets/register_widget_types.h"
#include "toolkit/widgets/ui_button.h"

namespace {

using engine::SceneObject;
using engine::Time;
using engine::Vector2;

// A video player that only records what the clip machine asks of it.
class RecordingPlayer : public ClipPlayer {
 public:
  // The log is borrowed and must outlive the player.
  explicit RecordingPlayer(std::vector<std::string>* log) : log_(log) {}
  std::string url() const override { return url_; }
  void SetUrl(const std::string& url) override { url_ = url; }
  bool isLooping() const override { return false; }
  void SetLooping(bool) override {}
  void Prepare() override {}
  // Always reports that it is neither prepared nor playing, so the recorded calls do not depend on
  // any real playback.
  bool isPrepared() const override { return false; }
  bool isPlaying() const override { return false; }
  void Play() override { log_->push_back("play"); }
  void Pause() override { log_->push_back("pause"); }
  void Stop() override {}
  void SetTime(double) override {}
  long frame() const override { return -1; }
  void SetRendererEnabled(bool) override {}
  bool rendererEnabled() const override { return false; }
  void SetPrepareCompletedListener(std::function<void()>) override {}
  void SetLoopPointReachedListener(std::function<void()>) override {}

 private:
  std::vector<std::string>* log_;
  std::string url_;
};

class TestWindow : public UIWindow {
 public:
  // Lets a test refuse closing by tap or Escape through CanClose.
  bool closable = true;
  bool CanClose() override { return closable; }
};

// Every window animation takes 0.25 s and ends with its end call.
std::shared_ptr<engine::AnimatorController> WindowController() {
  // Built on first use and then shared by the animated windows of all tests in the process.
  static std::shared_ptr<engine::AnimatorController> controller = [] {
    // Runs ahead of FromJson, once, as part of building the controller.
    RegisterWidgetTypes(engine::TypeRegistry::Global());
    nlohmann::json clips = nlohmann::json::array();
    // Idle has no clip, so an animator in this state fires no end event.
    nlohmann::json states = nlohmann::json::array({{{"name", "Idle"}}});
    nlohmann::json transitions = nlohmann::json::array();
    nlohmann::json parameters = nlohmann::json::array();
    // For each name this adds a clip, a state, a trigger and a transition. "Enter", for example,
    // gets a clip that calls "EnterAnimationEnded" at 0.25 s, its very end.
    for (const char* name : {"Enter", "Exit", "Hide", "Show"}) {
      clips.push_back(
          {{"name", name},
           {"length", 0.25},
           {"events", {{{"time", 0.25}, {"function", std::string(name) + "AnimationEnded"}}}}});
      states.push_back({{"name", name}, {"clip", name}});
      parameters.push_back({{"name", name}, {"type", "Trigger"}});
      // Leaving from "Any" lets a trigger start its clip whatever state the animator is in.
      transitions.push_back(
          {{"from", "Any"}, {"to", name}, {"conditions", {{{"parameter", name}, {"mode", "If"}}}}});
    }
    return engine::AnimatorController::FromJson({{"parameters", parameters},
                                                 {"clips", clips},
                                                 {"states", states},
                                                 {"transitions", transitions}},
                                                "Window", "window.json");
  }();
  return controller;
}

class UIWindowTest : public widgets_test::WidgetTest {
 protected:
  // A window object with a 100 x 100 collider at the origin (or none), animated or not.
  TestWindow* MakeWindow(const std::string& name, bool animated = false, bool collider = true) {
    SceneObject* o = collider ? Boxed(name, Vector2(0, 0)) : world.Create(name);
    if (animated) {
      auto* animator = o->AddComponent<engine::Animator>();
      animator->controller = WindowController();
      // Catches a controller that could not be built here, before a test fails for less obvious
      // reasons.
      EXPECT_NE(animator->controller, nullptr);
    }
    auto* w = o->AddComponent<TestWindow>();
    // Switched off so that the window begins closed. No step has run yet, so it starts only in a
    // step after OpenPanel has activated it.
    o->SetActive(false);
    return w;
  }

  // Returns a callback that appends each dialog result, which shows both the value and how often
  // it was called.
  std::function<void(bool)> Record() {
    return [this](bool result) { results.push_back(result); };
  }

  std::vector<bool> results;
};

TEST_F(UIWindowTest, OpenAndCloseWithoutAnimationsEndAtOnce) {
  TestWindow* w = MakeWindow("popup");
  w->OpenPanel(Record());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(UIWindow::IsWindowOpen());
  EXPECT_TRUE(w->IsOpened());
  EXPECT_TRUE(w->isEnabled) << "a window without an enter animation takes input at once";
  EXPECT_TRUE(w->sceneObject().activeSelf());
  world.Step();

  // The value that ClosePanel hands to the callback.
  w->dialogResult = true;
  w->ClosePanel();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(UIWindow::IsWindowOpen());
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(w->IsOpened());
  EXPECT_TRUE(w->sceneObject().activeSelf()) << "visible until its next update";
  // Closing ends at once for input, callback and clock, but the object itself is switched off only
  // in this step.
  world.Step();
  EXPECT_FALSE(w->sceneObject().activeSelf());
}

TEST_F(UIWindowTest, TheFirstOpenPausesTheClipsAndTheLastCloseResumesThem) {
  std::vector<std::string> calls;
  SceneObject* video = world.Create("video");
  // Kept inactive until the factory is set, so that the machine does not become active without it.
  video->SetActive(false);
  auto* clips = video->AddComponent<VideoClipStateMachine>();
  clips->slavePlayerGameObj = world.Create("spare");
  clips->SetPlayerFactory([&calls](SceneObject&) -> std::unique_ptr<ClipPlayer> {
    return std::make_unique<RecordingPlayer>(&calls);
  });
  video->SetActive(true);
  TestWindow* lower = MakeWindow("lower");
  TestWindow* upper = MakeWindow("upper");
  world.Step();
  // Drops whatever the machine asked for while starting up.
  calls.clear();

  lower->OpenPanel(nullptr);
  upper->OpenPanel(nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"pause"}) << "once, for the first window";
  // The lower window is still open, so this logs nothing; "play" comes with the last close.
  upper->ClosePanel();
  lower->ClosePanel();
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "play"}));
}

TEST_F(UIWindowTest, AnimatedWindowsRunOnRealTimeAndHandOverInputAlongTheStack) {
  TestWindow* lower = MakeWindow("lower", true);
  TestWindow* upper = MakeWindow("upper", true);
  lower->OpenPanel(Record());
  EXPECT_TRUE(lower->isOpening);
  // Twice the 0.25 s clip, enough for the end event to have fired.
  world.StepSeconds(0.5);
  EXPECT_FALSE(lower->isOpening) << "the enter animation ends although the time scale is 0";
  EXPECT_TRUE(lower->isEnabled);

  upper->OpenPanel(nullptr);
  EXPECT_FALSE(lower->isEnabled) << "covered";
  world.StepSeconds(0.5);
  EXPECT_TRUE(upper->isEnabled);
  EXPECT_EQ(UIWindow::TopWindow(), upper);

  // Starts the exit clip of this window and uncovers the one below, which gets its input back only
  // when its own show clip ends.
  upper->ClosePanel();
  EXPECT_EQ(Time::timeScale(), 0) << "a window is still open";
  EXPECT_FALSE(lower->isEnabled) << "input comes back when the show animation has ended";
  world.StepSeconds(0.5);
  EXPECT_TRUE(lower->isEnabled);
  EXPECT_FALSE(upper->sceneObject().activeSelf());

  lower->dialogResult = true;
  lower->ClosePanel();
  EXPECT_EQ(Time::timeScale(), 1) << "restored at ClosePanel, before the exit animation";
  EXPECT_TRUE(results.empty()) << "the callback waits for the exit animation";
  // The window counts as open until its exit clip has ended, even though the clock already runs
  // again.
  EXPECT_TRUE(lower->IsOpened());
  world.StepSeconds(0.5);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(lower->IsOpened());
}

TEST_F(UIWindowTest, TapOutsideClosesOnlyAnOpenClosableWindowWithACollider) {
  struct Case {
    const char* name;
    bool collider;
    bool animated;  // still opening when tapped
    bool closable;
    Vector2 tap;
    bool closes;
  };
  const Case cases[] = {
      {"outside", true, false, true, Vector2(300, 0), true},
      {"inside", true, false, true, Vector2(20, 20), false},
      {"no collider", false, false, true, Vector2(300, 0), false},
      {"still opening", true, true, true, Vector2(300, 0), false},
      {"CanClose false", true, false, false, Vector2(300, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindow* w = MakeWindow(c.name, c.animated, c.collider);
    w->closable = c.closable;
    world.Step();
    // Results are shared by the cases in this loop, so those of the previous case must go.
    results.clear();
    w->OpenPanel(Record());
    world.Step();  // the window starts: its tap recognizer is registered
    // The collider spans -50 to 50 on both axes, so (300, 0) is outside and (20, 20) inside.
    TapWorld(c.tap);
    EXPECT_EQ(!UIWindow::IsWindowOpen(), c.closes);
    // A tap outside closes with the untouched dialogResult, which is false. A window that stays
    // open must not have called back at all.
    EXPECT_EQ(results, c.closes ? std::vector<bool>{false} : std::vector<bool>{});
    // Out of the way of the next case.
    engine::DestroyImmediate(&w->sceneObject());
    // Destroying a window that is still open also takes it off the stack, so the next case starts
    // with none.
    EXPECT_FALSE(UIWindow::IsWindowOpen());
  }
}

TEST_F(UIWindowTest, EscapeClosesWithFalseOnlyWhenEnabledAndClosable) {
  struct Case {
    bool escapeEnabled;
    bool closable;
    bool closes;
  };
  // The first case has both flags set and closes; each of the others lacks one of them and must
  // stay open.
  for (const Case& c :
       {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    SCOPED_TRACE(testing::Message()
                 << "escapeEnabled " << c.escapeEnabled << " closable " << c.closable);
    TestWindow* w = MakeWindow("popup");
    w->escapeEnabled = c.escapeEnabled;
    w->closable = c.closable;
    results.clear();
    w->OpenPanel(Record());
    // Set to true on purpose: the false expected below shows that Escape does not pass on a result
    // set earlier.
    w->dialogResult = true;
    engine::InputScript::KeyPress(engine::KeyCode::Escape);
    world.Step(3);
    EXPECT_EQ(!UIWindow::IsWindowOpen(), c.closes);
    EXPECT_EQ(results, c.closes ? std::vector<bool>{false} : std::vector<bool>{});
    engine::DestroyImmediate(&w->sceneObject());
  }
}

TEST_F(UIWindowTest, OpeningAnOpenWindowAgainOnlyReplacesTheCallback) {
  TestWindow* w = MakeWindow("popup");
  bool firstCalled = false;
  w->OpenPanel([&](bool) { firstCalled = true; });
  w->OpenPanel(Record());
  // The window is on the stack once, so the single ClosePanel below is enough to empty it.
  EXPECT_EQ(UIWindow::OpenWindows().size(), 1u);
  w->ClosePanel();
  EXPECT_FALSE(UIWindow::IsWindowOpen());
  // Fails if the second opening takes the paused scale 0 for the one to restore.
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(firstCalled);
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(UIWindowTest, DestroyingOpenWindowsKeepsTheStackAndTheClockConsistent) {
  TestWindow* lower = MakeWindow("lower");
  TestWindow* upper = MakeWindow("upper");
  lower->OpenPanel(nullptr);
  upper->OpenPanel(nullptr);
  EXPECT_FALSE(lower->isEnabled);

  // Destroyed without ClosePanel. The window must still leave the stack and uncover the one below.
  engine::DestroyImmediate(&upper->sceneObject());
  EXPECT_EQ(UIWindow::TopWindow(), lower);
  EXPECT_TRUE(lower->isEnabled) << "the window below is shown again";
  // The clock stays stopped because the lower window is still open; destroying that one as well
  // restores it.
  EXPECT_EQ(Time::timeScale(), 0);

  engine::DestroyImmediate(&lower->sceneObject());
  EXPECT_FALSE(UIWindow::IsWindowOpen());
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(UIWindowTest, ACallbackMayOpenTheSameWindowAgain) {
  TestWindow* w = MakeWindow("popup");
  int closes = 0;
  std::function<void(bool)> reopen = [&](bool) {
    // Reopens only on the first call, and with a different callback, so the second close ends in
    // results instead of coming back here.
    if (++closes == 1) w->OpenPanel(Record());
  };
  w->OpenPanel(reopen);
  // Without animations the callback runs inside this call, so the window is open again by the time
  // it returns.
  w->ClosePanel();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(w->IsOpened());
  EXPECT_TRUE(UIWindow::IsWindowOpen());
  // The first close left the object to be switched off at its next update. Having been reopened,
  // it must stay active through this step.
  world.Step();
  EXPECT_TRUE(w->sceneObject().activeSelf());
  w->ClosePanel();
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(w->IsOpened());
}

TEST_F(UIWindowTest, WorldButtonsTakeTapsUnderAWindowOnlyInsideTheTopWindow) {
  StepReal(1);  // past the click guard of new buttons
  // Far outside the window's collider, which reaches from -50 to 50.
  SceneObject* below = Boxed("below", Vector2(-300, 0));
  auto* belowButton = below->AddComponent<UIButton>();
  TestWindow* w = MakeWindow("popup");
  // A child of the window, at the centre of its collider, so a tap there belongs to the top
  // window.
  SceneObject* inside = Boxed("ok", Vector2(0, 0), &w->transform());
  auto* insideButton = inside->AddComponent<UIButton>();
  int belowClicks = 0, insideClicks = 0;
  belowButton->OnClick.Add([&](UIButton&) { ++belowClicks; });
  insideButton->OnClick.Add([&](UIButton&) { ++insideClicks; });
  world.Step();
  w->OpenPanel(nullptr);
  // Lets the window start, so that it also listens for taps outside.
  world.Step();

  TapWorld(Vector2(0, 0));
  EXPECT_EQ(insideClicks, 1);
  // Outside the window: closes it, and the same tap does not reach the button below.
  TapWorld(Vector2(-300, 0));
  EXPECT_FALSE(UIWindow::IsWindowOpen());
  EXPECT_EQ(belowClicks, 0);
  StepReal(1);
  // The same tap now counts, so the earlier 0 was due to the window and not to the button's
  // position or setup.
  TapWorld(Vector2(-300, 0));
  EXPECT_EQ(belowClicks, 1);
}

}  // namespace
