/*
 * Taps a UIButton through scripted touches and follows the click to its events, handlers and
 * effects. The fixture logs clicks and delayed clicks with their real-time frame, so tests can
 * check both order and spacing in frames of 1/16 s. Handlers and effects are added by the tests
 * and need a step to start and bind before the first tap. Time scale is set to 0 where a test has
 * to tell real time from scaled time.
 */
#include "toolkit/widgets/ui_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "tests/frame/toolkit/widgets/widget_test_support.h"
#include "toolkit/widgets/ui_button_color_effect.h"
#include "toolkit/widgets/ui_button_handler_base.h"
#include "toolkit/widgets/ui_button_sound_effect.h"
#include "toolkit/widgets/ui_button_squeeze_effect.h"
#include "toolkit/widgets/ui_button_tilt_effect.h"

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

// The unnamed namespace keeps this class apart from the one of the same name in the screen-space
// tests, should both be linked into one program.
class CountingHandler : public UIButtonHandlerBase {
 public:
  int clicks = 0;
  void OnButtonClick() override { ++clicks; }
};

class UIButtonTest : public widgets_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    StepReal(1);  // past the click guard of a new button
    object = Boxed("button", Vector2(0, 0));
    button = object->AddComponent<UIButton>();
    button->OnClick.Add([this](UIButton&) { events.push_back("click@" + Now()); });
    button->OnClickDelayed.Add([this](UIButton&) { events.push_back("delayed@" + Now()); });
    world.Step();  // the button starts: its tap recognizer is registered
  }

  // Whole frames since the start, cut off downwards: 1.5 s gives "24".
  static std::string Now() { return std::to_string(static_cast<int>(RealTime::time() * 16)); }

  void Tap() { TapWorld(Vector2(0, 0)); }

  SceneObject* object = nullptr;
  UIButton* button = nullptr;
  std::vector<std::string> events;  // with the real-time frame number (1/16 s)
};

TEST_F(UIButtonTest, TheGuardRefusesASecondTapWithinOneSecond) {
  struct Case {
    int framesApart;
    bool quickTap;
    int clicks;
  };
  // The limit itself is let through: 15 frames are 0.9375 s and refused, 16 are exactly 1 s and
  // accepted. With quick taps on, even 8 frames are enough.
  const Case cases[] = {{8, false, 1}, {15, false, 1}, {16, false, 2}, {8, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.framesApart << " frames apart, quickTap " << c.quickTap);
    button->quickTapEnabled = c.quickTap;
    button->eventDelay = 0;
    // Moves past the guard left by the last tap of the case before.
    StepReal(1);
    events.clear();
    Tap();
    // A tap takes two frames itself, so 8 frames between clicks need 6 in between.
    world.Step(c.framesApart - 2);
    Tap();
    int clicks = 0;
    // Counts the entries that begin with "click"; the "delayed" ones are left out.
    for (const std::string& e : events) clicks += e.rfind("click", 0) == 0;
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(UIButtonTest, TapsOutsideTheColliderOrOnASwitchedOffButtonDoNothing) {
  // The collider is centred on the origin, and x = 80 lies beyond its edge.
  TapWorld(Vector2(80, 0));
  button->isEnabled = false;
  Tap();
  EXPECT_TRUE(events.empty());
}

TEST_F(UIButtonTest, TheDelayedClickComesWithTheClickOrAfterOneSecondOfRealTime) {
  button->eventDelay = 0;
  Tap();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].substr(0, 6), "click@");
  // Cutting off the 6 characters of "click@" leaves the frame number, which must be the same for
  // both events.
  EXPECT_EQ(events[1], "delayed@" + events[0].substr(6)) << "in the same call";

  // A positive delay of any size waits 1.0 s, on real time: also at time scale 0.
  button->eventDelay = 5;
  StepReal(1);
  events.clear();
  Time::SetTimeScale(0);
  Tap();
  ASSERT_EQ(events.size(), 1u);
  const int clickFrame = std::stoi(events[0].substr(6));
  world.RunUntil([&] { return events.size() == 2; }, 40);
  ASSERT_EQ(events.size(), 2u);
  // 16 frames are exactly 1.0 s, and the wait ends on the frame after that. Cutting off 8
  // characters removes "delayed@".
  EXPECT_EQ(std::stoi(events[1].substr(8)), clickFrame + 17) << "the first frame past 1.0 s";
}

TEST_F(UIButtonTest, HandlersBindToTheButtonAtOnceOrDelayed) {
  auto* now = object->AddComponent<CountingHandler>();
  auto* later = object->AddComponent<CountingHandler>();
  // Set before the step in which the handler starts, and so before it binds.
  later->delayed = true;
  auto* off = object->AddComponent<CountingHandler>();
  off->isEnabled = false;
  world.Step();
  Tap();
  EXPECT_EQ(now->clicks, 1);
  EXPECT_EQ(later->clicks, 0);
  world.RunUntil([&] { return later->clicks == 1; }, 40);
  EXPECT_EQ(later->clicks, 1);
  EXPECT_EQ(off->clicks, 0) << "a switched-off handler ignores its UIButton";
}

TEST_F(UIButtonTest, AHandlerWithoutAnyButtonWarns) {
  engine::LogCapture log;
  world.Create("bare")->AddComponent<CountingHandler>();
  world.Step();
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Button handler without button"));
}

TEST_F(UIButtonTest, SqueezeShrinksAndReturnsToTheFullOriginalScaleOnRealTime) {
  object->transform().SetLocalScale(Vector3(2, 3, 1));
  auto* squeeze = object->AddComponent<UIButtonSqueezeEffect>();
  int ended = 0;
  squeeze->AnimationEnded.Add([&](UIButtonHandlerBase&) { ++ended; });
  world.Step();
  Time::SetTimeScale(0);
  Tap();
  // The scale is sampled once per frame and the least value kept, because the lowest point lasts
  // too short a time to step to it directly.
  Vector3 smallest = object->transform().localScale();
  bool clickedAgain = false;
  world.RunUntil(
      [&] {
        const Vector3 s = object->transform().localScale();
        if (s.x < smallest.x) smallest = s;
        if (!clickedAgain && squeeze->squeezePhase == UIButtonSqueezeEffect::SqueezePhase::Expand) {
          squeeze->OnButtonClick();  // a click on a running squeeze does not restart it
          clickedAgain = true;
        }
        return ended > 0;
      },
      40);
  EXPECT_EQ(ended, 1);
  // The squeeze multiplies the original scale instead of replacing it: 2 x 0.8 = 1.6 and 3 x 0.8 =
  // 2.4, with z unchanged.
  EXPECT_FLOAT_EQ(smallest.x, 1.6f);
  EXPECT_FLOAT_EQ(smallest.y, 2.4f);
  EXPECT_FLOAT_EQ(smallest.z, 1.0f);
  EXPECT_EQ(object->transform().localScale(), Vector3(2, 3, 1));
  EXPECT_FALSE(squeeze->isSqueezing);

  // Calls the handler directly, so the button's guard and delay play no part.
  squeeze->OnButtonClick();
  world.Step(2);
  EXPECT_LT(object->transform().localScale().x, 2) << "a click after the end squeezes again";
}

TEST_F(UIButtonTest, TiltTurnsByTheAnglesAndBackToTheRotationItHad) {
  const Quaternion start = Quaternion::Euler(0, 0, 30);
  object->transform().SetRotation(start);
  auto* tilt = object->AddComponent<UIButtonTiltEffect>();
  tilt->tiltTargetAngles = Vector3(0, 0, 20);
  tilt->tiltSpeed = 4;  // each half in 0.25 s
  int ended = 0;
  tilt->AnimationEnded.Add([&](UIButtonHandlerBase&) { ++ended; });
  world.Step();
  Tap();
  // The second half begins at the turning point, where the angle is 30 + 20 = 50.
  world.RunUntil([&] { return tilt->tiltPhase == UIButtonTiltEffect::TiltPhase::Second; }, 40);
  EXPECT_NEAR(object->transform().eulerAngles().z, 50, 1e-3);
  world.RunUntil([&] { return ended > 0; }, 40);
  // Measured as the angle between the two rotations, since one rotation can be written as
  // different quaternions.
  EXPECT_NEAR(Quaternion::Angle(object->transform().rotation(), start), 0, 1e-3);
}

TEST_F(UIButtonTest, ColourFlashBlendsToTheTargetHoldsAndReturnsOnScaledTime) {
  auto* sprite = object->AddComponent<engine::SpriteRenderer>();
  sprite->color = engine::Color::white();
  auto* flash = object->AddComponent<UIButtonColorEffect>();
  flash->targetColor = engine::Color::red();
  flash->stillTime = 0.5f;
  int ended = 0;
  flash->AnimationEnded.Add([&](UIButtonHandlerBase&) { ++ended; });
  world.Step();
  Tap();
  // None, then two frames of 1/16 s reach 10 x 0.125 >= 1.
  world.Step(3);
  EXPECT_EQ(flash->colorPhase, UIButtonColorEffect::ColoringPhase::TargetStill);
  EXPECT_EQ(sprite->color, engine::Color::red());
  Time::SetTimeScale(0);
  // 20 frames are 1.25 s of real time, well over the still time of 0.5 s, so a flash on real time
  // would have moved on.
  world.Step(20);
  EXPECT_EQ(flash->colorPhase, UIButtonColorEffect::ColoringPhase::TargetStill) << "scaled time";
  Time::SetTimeScale(1);
  world.RunUntil([&] { return ended > 0; }, 40);
  EXPECT_EQ(sprite->color, engine::Color::white());
}

TEST_F(UIButtonTest, TheSoundEffectPlaysAtMostOncePerSixTenthsOfASecond) {
  auto* sound = object->AddComponent<UIButtonSoundEffect>();
  // Lets the tap after 0.5 s through the button's own guard, so that the refusal can come from the
  // sound effect alone.
  button->quickTapEnabled = true;
  world.Step();
  Tap();
  const float first = sound->lastPlayTime;
  EXPECT_GT(first, 0);
  // 6 frames and the 2 of the tap make 0.5 s, under the limit of 0.6 s. The later 2 + 2 frames
  // bring it to 0.75 s, counted from the first play, as the refused tap leaves lastPlayTime alone.
  world.Step(6);
  Tap();
  EXPECT_EQ(sound->lastPlayTime, first) << "0.5 s later: refused";
  world.Step(2);
  Tap();
  EXPECT_GT(sound->lastPlayTime, first) << "0.75 s later: plays";
}

}  // namespace
