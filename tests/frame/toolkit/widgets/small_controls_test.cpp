// The small controls and screen adjusters: the slider under real drags, the progress bar,
// the stretched lines, the growing text box, the credits scroller, the word wrapper, and the
// camera and canvas fits for each aspect class.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/text_mesh.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frame/localization/localization.h"
#include "frame/localization/ui_localization.h"
#include "tests/frame/toolkit/widgets/widget_test_support.h"
#include "toolkit/widgets/aspect_ratio_adjusters.h"
#include "toolkit/widgets/preloader.h"
#include "toolkit/widgets/screen_scaler_fix.h"
#include "toolkit/widgets/stretch_to_positions.h"
#include "toolkit/widgets/text_box_auto_size.h"
#include "toolkit/widgets/text_scroller.h"
#include "toolkit/widgets/ui_horizontal_slider.h"
#include "toolkit/widgets/ui_label.h"
#include "toolkit/widgets/ui_text_wrap.h"

using engine::InputScript;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using widgets_test::WidgetTest;

namespace {

// Feeds the controls with scripted touches given as world points. A frame lasts 1/16 s, which the
// step counts in the tests rely on.
class SmallControlsTest : public WidgetTest {
 protected:
  // A press held past the 0.1 s hold, then moves to each point, then a lift.
  void Drag(Vector2 from, std::vector<Vector2> through) {
    // Touches are scripted in screen coordinates, so the world points are converted first.
    InputScript::TouchDown(0, ScreenOf(from));
    world.Step(4);  // 0.25 s
    // One step per point, so a control sees the points as separate moves and not just the last of
    // them.
    for (Vector2 p : through) {
      InputScript::TouchMove(0, ScreenOf(p));
      world.Step();
    }
    InputScript::TouchUp(0);
    // Lets the lift be handled before the next drag begins.
    world.Step(2);
  }

  // The knob starts at the low end of its track: at x = -100 with a width of 200, value 0 lies at
  // -100, value 0.5 at 0 and value 1 at 100.
  UIHorizontalSlider* Slider() {
    SceneObject* knob = Boxed("Knob", Vector2(-100, 0));
    auto* slider = knob->AddComponent<UIHorizontalSlider>();
    slider->sliderWidth = 200;
    slider->OnValueChanged.Add([this](UIHorizontalSlider& s) { changes.push_back(s.Value()); });
    world.Step();
    return slider;
  }
  // The values reported by OnValueChanged, one entry per event.
  std::vector<float> changes;
};

TEST_F(SmallControlsTest, TheSliderFollowsADragBegunOnItsKnobAndPinsAtBothEnds) {
  UIHorizontalSlider* slider = Slider();
  // Begun off the knob: passing over it moves nothing.
  Drag(Vector2(-300, 0), {Vector2(-100, 0), Vector2(0, 0)});
  EXPECT_EQ(slider->Value(), 0);
  EXPECT_TRUE(changes.empty());

  // The value is (x + 100) / 200: x = 0 gives 0.5, while 300 and 400 would give 2 and 2.5 and are
  // pinned to 1. The leading 0 comes from the hold, and the y of 10 has no effect.
  Drag(Vector2(-100, 0), {Vector2(0, 0), Vector2(300, 0), Vector2(400, 10)});
  // One event per step, also when the value stays: the hold itself is the first step.
  EXPECT_EQ(changes, (std::vector<float>{0.0f, 0.5f, 1.0f, 1.0f}));
  EXPECT_FLOAT_EQ(slider->transform().position().x, 100);

  changes.clear();
  // The hold reports the value the knob already has, 1; then x = -50 gives 50 / 200 = 0.25, and
  // -400 is pinned to 0.
  Drag(Vector2(100, 0), {Vector2(-50, 0), Vector2(-400, 0)});
  EXPECT_EQ(changes, (std::vector<float>{1.0f, 0.25f, 0.0f}));
  EXPECT_FLOAT_EQ(slider->transform().position().x, -100);

  slider->SetValue(2);  // the setter does not clamp, and raises nothing
  // -100 + 2 x 200 = 300, well past the end of the track.
  EXPECT_FLOAT_EQ(slider->transform().position().x, 300);
  EXPECT_EQ(changes.size(), 3u);
}

TEST_F(SmallControlsTest, TheProgressBarStretchesItsMiddleAndCarriesTheTip) {
  // The preloader is given no references, so the parts are known to it by their object names,
  // which must stay as they are.
  auto piece = [&](const char* name, engine::Transform* parent, float width) {
    SceneObject* o = world.Create(name, parent);
    o->AddComponent<engine::ui::RectTransform>()->SetSizeDelta(Vector2(width, 40));
    return o;
  };
  SceneObject* bar = world.Create("Bar");
  bar->AddComponent<engine::ui::RectTransform>();
  piece("bg_loader", &bar->transform(), 400);
  auto* middle =
      piece("loaderMiddle", &bar->transform(), 0)->GetComponent<engine::ui::RectTransform>();
  auto* end = piece("loaderEnd", &bar->transform(), 20)->GetComponent<engine::ui::RectTransform>();
  auto* preloader = bar->AddComponent<Preloader>();
  world.Step();
  // With a background of 400 and a tip of 20, the middle can fill 400 - 2 x 20 = 360. Half
  // progress gives 180, and the tip stands 20 further on at 200. Progress is held to 0 to 1, so
  // 1.5 acts like 1 and -1 like 0.
  struct Case {
    float progress, middle, tip;
  } cases[] = {{0.5f, 180, 200}, {1.5f, 360, 380}, {-1, 0, 20}, {1, 360, 380}};
  for (const Case& c : cases) {
    preloader->SetProgress(c.progress);
    EXPECT_FLOAT_EQ(middle->rect().width, c.middle) << c.progress;
    EXPECT_FLOAT_EQ(end->anchoredPosition().x, c.tip) << c.progress;
  }
  // A tip wider than half the bar leaves the middle empty, never negative.
  preloader->tipSize = 300;
  preloader->SetProgress(1);
  EXPECT_FLOAT_EQ(middle->rect().width, 0);

  // A bar without a "bg_loader" piece has no width to measure and falls back to 100.
  SceneObject* plain = world.Create("Plain");
  plain->AddComponent<engine::ui::RectTransform>();
  piece("loaderMiddle", &plain->transform(), 0);
  auto* noBackground = plain->AddComponent<Preloader>();
  world.Step();
  EXPECT_FLOAT_EQ(noBackground->maxWidth, 100);
}

TEST_F(SmallControlsTest, StretchedLinesSpanTheirTwoPoints) {
  auto* line = world.CreateWith<StretchToPositions>("Line");
  SceneObject* uiLine = world.Create("UiLine");
  auto* rect = uiLine->AddComponent<engine::ui::RectTransform>();
  auto* uiStretch = uiLine->AddComponent<StretchToPositionsUI>();
  world.Step();
  // The z values differ on purpose: the line has to ignore them. The length is that of (30, 40),
  // exactly 50, the middle is (25, 30) and the angle is atan2(40, 30), about 53.13 degrees.
  for (auto* points : {&line->startPoint, &uiStretch->startPoint}) *points = Vector3(10, 10, 5);
  line->endPoint = uiStretch->endPoint = Vector3(40, 50, 7);
  world.Step();
  EXPECT_EQ(line->transform().position(), Vector3(25, 30, 0));
  // The plain line is stretched by its x scale, the screen one by the width of its rect with the
  // same numbers.
  EXPECT_FLOAT_EQ(line->transform().localScale().x, 50);
  EXPECT_NEAR(line->transform().eulerAngles().z, 53.1301f, 1e-3f);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(25, 30));
  EXPECT_FLOAT_EQ(rect->rect().width, 50);
  EXPECT_NEAR(uiLine->transform().eulerAngles().z, 53.1301f, 1e-3f);
}

TEST_F(SmallControlsTest, TheTextBoxGrowsSixtyThreeUnitsALine) {
  SceneObject* box = world.Create("Box");
  auto* rect = box->AddComponent<engine::ui::RectTransform>();
  // The starting height of 10 is replaced: three lines make 3 x 63 = 189.
  rect->SetSizeDelta(Vector2(600, 10));
  auto* text = box->AddComponent<engine::ui::Text>();
  text->text = "one\ntwo\nthree";
  box->AddComponent<TextBoxAutoSize>();
  world.Step(2);
  EXPECT_FLOAT_EQ(rect->rect().height, 189);
  text->text = "one";
  // Five frames are 0.3125 s, so at least one check falls within them.
  world.Step(5);  // checked every 0.2 s of real time
  EXPECT_FLOAT_EQ(rect->rect().height, 63);
}

TEST_F(SmallControlsTest, TheCreditsScrollBetweenTheirTopAndTheirBottom) {
  // A label of 1000 is taller than the area of 600 and can scroll; one of 300 fits inside, so its
  // highest position equals its lowest, 0.
  struct Case {
    int labelHeight;
    float maxY;
  } cases[] = {{1000, 530}, {300, 0}};
  for (const Case& c : cases) {
    SceneObject* area = Boxed("Area", Vector2(0, 0));
    // The area reaches 300 to each side of the origin, so both drags below begin inside it.
    area->GetComponent<engine::BoxCollider2D>()->size = Vector2(600, 600);
    SceneObject* credits = world.Create("Credits");
    auto* label = credits->AddComponent<UILabel>();
    label->SetHeight(c.labelHeight);
    auto* scroller = credits->AddComponent<TextScroller>();
    scroller->dragArea = area->GetComponent<engine::BoxCollider2D>();
    world.Step(2);
    EXPECT_FLOAT_EQ(scroller->maxY, c.maxY) << c.labelHeight;
    // The finger travels 1100 upwards, more than the range of 530, so the credits must stop at
    // maxY; the drag back is just as long and must stop at 0.
    Drag(Vector2(0, -200), {Vector2(0, 100), Vector2(0, 900)});
    EXPECT_FLOAT_EQ(credits->transform().position().y, c.maxY) << c.labelHeight;
    Drag(Vector2(0, 200), {Vector2(0, -900)});
    EXPECT_FLOAT_EQ(credits->transform().position().y, 0) << c.labelHeight;
    // Both go before the next case, so that the old area and scroller take no part in its drags.
    engine::Destroy(area);
    engine::Destroy(credits);
    world.Step();
  }
}

TEST_F(SmallControlsTest, TheWordWrapperBreaksAtItsWidth) {
  SceneObject* o = world.Create("Words");
  auto* mesh = o->AddComponent<engine::TextMesh>();
  auto* wrap = o->AddComponent<UITextWrap>();
  EXPECT_FALSE(wrap->enabled()) << "off while playing unless the scene says otherwise";
  mesh->SetText("aa bb cc");
  // The limit is measured with the mesh itself, so the test does not depend on the metrics of the
  // font. The extra 1 in the last case leaves room for "aa bb" but not for a third word.
  const float two = [&] {
    mesh->SetText("aa bb");
    return mesh->bounds().size().x;
  }();
  // At width 0 no word fits, yet a word is not split: each one gets its own line.
  struct Case {
    float maxWidth;
    const char* wrapped;
  } cases[] = {{0, "aa\nbb\ncc"}, {10000, "aa bb cc"}, {two + 1, "aa bb\ncc"}};
  for (const Case& c : cases) {
    // The wrapper writes its line breaks into the mesh's text, so the unbroken text has to be put
    // back for each case.
    mesh->SetText("aa bb cc");
    wrap->m_maxWidth = c.maxWidth;
    wrap->SetEnabled(true);
    world.Step();
    EXPECT_EQ(mesh->text, c.wrapped) << c.maxWidth;
  }
  EXPECT_GT(wrap->TextHeight(), 0);
}

TEST_F(SmallControlsTest, ALocalizedTextGoesToTheTextMeshFirstThenTheScreenText) {
  // With both kinds of text on one object the mesh gets the string and the screen text stays
  // empty; the second object has a screen text alone, which then receives it.
  SceneObject* both = world.Create("Both");
  auto* mesh = both->AddComponent<engine::TextMesh>();
  both->AddComponent<engine::ui::RectTransform>();
  auto* uiText = both->AddComponent<engine::ui::Text>();
  SceneObject* screen = world.Create("Screen");
  screen->AddComponent<engine::ui::RectTransform>();
  auto* screenText = screen->AddComponent<engine::ui::Text>();
  for (SceneObject* o : {both, screen}) o->AddComponent<UILocalization>()->ResourceKey = "Circle";
  world.Step();
  // Looked up instead of written out, so the test holds whatever the string is in the current
  // language.
  const std::string circle = Tollivar::Localization::GetLocalizedString("Circle");
  EXPECT_EQ(mesh->text, circle);
  EXPECT_EQ(uiText->text, "");
  EXPECT_EQ(screenText->text, circle);
}

// Each case is a world of its own size: the aspect class comes from the screen.
TEST(AspectFits, TheCameraSizeAndTheCanvasMatchFollowTheAspectClass) {
  // An override of 0 means none. Without one, 4:3 has its own camera size and the wider screens
  // share another; with overrides, 1024x768 takes the first and 1280x720 the second. The canvas
  // match turns to 1 for 1560x720 alone, whose ratio is about 2.17.
  struct Case {
    int width, height;
    float override43, override169;
    float size;
    float match;
  } cases[] = {
      {1024, 768, 0, 0, 538.7761f, 0}, {1280, 800, 0, 0, 405.9959f, 0},
      {1280, 720, 0, 0, 405.9959f, 0}, {1560, 720, 0, 0, 405.9959f, 1},
      {1024, 768, 600, 500, 600, 0},   {1280, 720, 600, 500, 500, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::testing::WorldOptions options;
    options.width = c.width;
    options.height = c.height;
    engine::testing::World world(options);
    // The singleton can outlive a world, so it is dropped before and after each case; otherwise an
    // instance from an earlier case could be left in use.
    Singleton<ScreenScalerFix>::ResetForTests();
    SceneObject* cam = world.Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    auto* adjust = cam->AddComponent<AspectRatioCameraAdjustment>();
    adjust->_4_over_3_override = c.override43;
    adjust->_16_over_9_override = c.override169;
    // The scaler sits on an inactive object, so the fix has to reach switched-off canvases too.
    SceneObject* hidden = world.Create("HiddenCanvas");
    auto* scaler = hidden->AddComponent<engine::ui::CanvasScaler>();
    hidden->SetActive(false);
    SceneObject* button = world.Create("Button");
    auto* move = button->AddComponent<AspectRatioButtonAdjust>();
    move->ratioToApply = ScreenHelper::_4_over_3;
    move->offset = Vector3(10, 0, 0);
    Singleton<ScreenScalerFix>::Instance();
    world.Step(2);
    EXPECT_FLOAT_EQ(camera->orthographicSize, c.size);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match);
    // Whole-number test for 4:3: 1024 x 3 = 768 x 4 = 3072. The button is moved by its offset just
    // in those cases.
    EXPECT_FLOAT_EQ(button->transform().position().x, c.width * 3 == c.height * 4 ? 10 : 0);
    Singleton<ScreenScalerFix>::ResetForTests();
  }
}

}  // namespace
