/*
 * Drives the UI controls with scripted touches, keys and typed text, and checks the clicks,
 * values, focus and events that follow. A test places controls on the fixture's canvas, queues
 * input through InputScript and steps the world so that the input is delivered before it looks at
 * the result. Listeners write into counters or vectors, which shows both what was reported and how
 * often. Screen points have their origin at the bottom left with y growing upwards. The last test
 * builds its own canvas from JSON instead of using the fixture.
 */
#include "engine/ui/ui_event_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/stage.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine {
namespace {

using World = engine::testing::World;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

// Lets every touch through, as a decorative graphic does.
class PassThrough : public Component, public ui::RaycastFilter {
 public:
  // False for every point makes the graphic on the same object miss, so the touch goes on to what
  // lies below it.
  bool IsRaycastLocationValid(const Vector2&, const Camera*) const override { return false; }
};

// A 1280 x 800 screen with one canvas (scale 1); controls sit at its centre (640, 400).
class UiEventTest : public ::testing::Test {
 protected:
  UiEventTest() { canvas = MakeCanvas(world); }

  // The Image gives the control a graphic for touches to hit. `anchored` is measured from the
  // canvas centre, so the default puts the control under a touch at (640, 400).
  template <class T>
  T* AddControl(const std::string& name, Vector2 size, Vector2 anchored = {}) {
    ui::RectTransform* rect = MakeRect(world, name, canvas->transform(), size, anchored);
    rect->sceneObject().AddComponent<ui::Image>();
    return rect->sceneObject().AddComponent<T>();
  }
  // All buttons made here add to the one `clicks` counter, so it tells how many clicks landed but
  // not on which button.
  ui::Button* AddCountedButton(const std::string& name, Vector2 size) {
    auto* button = AddControl<ui::Button>(name, size);
    button->onClick.Add([this] { ++clicks; });
    return button;
  }
  void Tap(Vector2 at) {
    InputScript::Tap(at);
    // Queued input takes effect as frames run; the extra frames let both the press and the lift be
    // handled before the caller checks.
    world.Step(3);
  }
  void Drag(Vector2 from, Vector2 to, int frames = 5) {
    InputScript::Drag(from, to, frames);
    // The move takes `frames` frames, and three more leave room for the lift to be handled.
    world.Step(frames + 3);
  }

  World world;
  ui::Canvas* canvas = nullptr;
  int clicks = 0;
};

TEST_F(UiEventTest, TapOnAButtonClicksOnceAndATapThatEndsOutsideDoesNot) {
  ui::Button* button = AddCountedButton("Ok", {200, 100});
  Tap({640, 400});
  EXPECT_EQ(clicks, 1);
  Tap({100, 100});  // beside it
  EXPECT_EQ(clicks, 1);
  // The button covers x 540 to 740, so this press starts inside and lifts 160 pixels beyond its
  // right edge.
  Drag({640, 400}, {900, 400});
  EXPECT_EQ(clicks, 1);
  // Leaving and coming back before the lift still clicks.
  InputScript::TouchDown(0, {640, 400});
  world.Step();
  InputScript::TouchMove(0, {900, 400});
  world.Step();
  // Back inside the button, though not at the point of the press: the click depends on where the
  // lift falls, not on an unmoved finger.
  InputScript::TouchMove(0, {650, 410});
  world.Step();
  InputScript::TouchUp(0);
  world.Step(2);
  EXPECT_EQ(clicks, 2);

  // A removed listener hears nothing.
  int other = 0;
  // Add returns the id that Remove takes. The counting listener stays attached, so the next tap
  // raises `clicks` to 3 while `other` stays 0.
  int id = button->onClick.Add([&] { ++other; });
  button->onClick.Remove(id);
  Tap({640, 400});
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(other, 0);
}

TEST_F(UiEventTest, ScriptsTapNamedControlsAtTheCentreOfTheirRectangles) {
  RegisterUiTypes(TypeRegistry::Global());  // installs the resolver of canvas controls
  AddControl<ui::Button>("Cancel", {100, 60}, {-300, -200})->onClick.Add([this] { ++clicks; });
  // The offset (-300, -200) from the centre (640, 400) gives (340, 200). The lookup works right
  // after the control is made, before any step.
  EXPECT_EQ(InputScript::ScreenPointOf("Cancel"), Vector2(340, 200));
  EXPECT_TRUE(InputScript::TapAt("Cancel"));
  world.Step(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, AGraphicAboveTheButtonBlocksTouchesUnlessAFilterLetsThemThrough) {
  AddCountedButton("Button", {200, 100});
  ui::RectTransform* cover = MakeRect(world, "Cover", canvas->transform(), {400, 400});
  cover->sceneObject().AddComponent<ui::Image>();  // drawn after the button: on top
  Tap({640, 400});
  EXPECT_EQ(clicks, 0);

  cover->sceneObject().AddComponent<PassThrough>();
  Tap({640, 400});
  EXPECT_EQ(clicks, 1);

  // raycastTarget off does the same.
  DestroyImmediate(cover->sceneObject().GetComponent<PassThrough>());
  Tap({640, 400});
  EXPECT_EQ(clicks, 1);
  cover->sceneObject().GetComponent<ui::Image>()->raycastTarget = false;
  Tap({640, 400});
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiEventTest, HigherSortingOrderCanvasIsHitFirst) {
  AddCountedButton("Below", {200, 100});
  // Both rectangles cover the same 200 x 100 area at the centre, so only the canvas order decides
  // which is hit. The first canvas keeps its default order, which lies between the 5 and the -5
  // tried here.
  ui::Canvas* top = MakeCanvas(world, "Top");
  top->sortingOrder = 5;
  MakeRect(world, "Blocker", top->transform(), {200, 100})->sceneObject().AddComponent<ui::Image>();
  Tap({640, 400});
  EXPECT_EQ(clicks, 0);
  top->sortingOrder = -5;
  Tap({640, 400});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, ButtonThatIsNotInteractableOrDisabledDoesNothing) {
  ui::Button* button = AddCountedButton("Ok", {200, 100});
  button->interactable = false;
  Tap({640, 400});
  // A press from code must respect `interactable` just as a touch does.
  button->Press();
  EXPECT_EQ(clicks, 0);
  button->interactable = true;
  button->SetEnabled(false);
  Tap({640, 400});
  EXPECT_EQ(clicks, 0);
  // Enabled again first, so that only the inactive object can explain the missing click.
  button->SetEnabled(true);
  button->sceneObject().SetActive(false);
  Tap({640, 400});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventTest, PointerOverUiQuery) {
  AddCountedButton("Ok", {200, 100});
  // The query by point needs no touch and answers without a step, while the query by touch id
  // below follows a step that delivers the touches.
  EXPECT_TRUE(ui::UiEventSystem::IsPointerOverUi(Vector2(640, 400)));
  EXPECT_FALSE(ui::UiEventSystem::IsPointerOverUi(Vector2(10, 10)));
  InputScript::TouchDown(3, {640, 400});
  InputScript::TouchDown(4, {10, 10});
  world.Step();
  EXPECT_TRUE(ui::UiEventSystem::IsPointerOverUi(3));
  EXPECT_FALSE(ui::UiEventSystem::IsPointerOverUi(4));
  EXPECT_FALSE(ui::UiEventSystem::IsPointerOverUi(7));  // no such touch
}

TEST_F(UiEventTest, ToggleReportsOnlyRealChanges) {
  auto* toggle = AddControl<ui::Toggle>("Toggle", {100, 100});
  ui::RectTransform* check = MakeRect(world, "Check", toggle->transform(), {50, 50});
  // The check mark is the toggle's graphic: its enabled state follows the value, also when the
  // value is set without notifying.
  toggle->graphic = check->sceneObject().AddComponent<ui::Image>();
  std::vector<bool> changes;
  toggle->onValueChanged.Add([&](bool on) { changes.push_back(on); });

  toggle->SetIsOn(true);  // already on
  EXPECT_TRUE(changes.empty());
  Tap({640, 400});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(toggle->graphic->enabled());
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(toggle->graphic->enabled());
  toggle->SetIsOn(true);
  Tap({640, 400});
  // Only the two taps report, both turning the toggle off. The silent set to true adds no entry,
  // and the SetIsOn(true) after it finds the value already true.
  EXPECT_EQ(changes, (std::vector<bool>{false, false}));
}

TEST_F(UiEventTest, SliderFollowsTheDragAndClampsToItsRange) {
  auto* slider = AddControl<ui::Slider>("Slider", {200, 20});  // x 540 .. 740
  std::vector<float> values;
  slider->onValueChanged.Add([&](float v) { values.push_back(v); });

  // The press alone moves the value: (690 - 540) / 200 = 0.75.
  InputScript::TouchDown(0, {690, 400});
  world.Step();
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  // On the track these give 1, then 1 by clamping, 0 by clamping, and (590 - 540) / 200 = 0.25.
  // The touch keeps hold of the slider even far outside its rectangle.
  for (float x : {740.0f, 1200.0f, 300.0f, 590.0f}) {
    InputScript::TouchMove(0, {x, 405});
    world.Step();
  }
  InputScript::TouchUp(0);
  world.Step();
  ASSERT_EQ(values.size(), 4u);  // 0.75, 1, (1 again: no event), 0, 0.25
  EXPECT_NEAR(values[0], 0.75f, 1e-4f);
  EXPECT_EQ(values[1], 1.0f);
  EXPECT_EQ(values[2], 0.0f);
  EXPECT_NEAR(values[3], 0.25f, 1e-4f);

  // Clamped to the maximum of 1. With the maximum raised to 10 and whole numbers on, 6.6 then
  // rounds to 7.
  slider->SetValue(7);
  EXPECT_EQ(slider->value(), 1.0f);
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  slider->SetValue(6.6f);
  EXPECT_EQ(slider->value(), 7.0f);
}

TEST_F(UiEventTest, ScrollbarHandleJumpsToAPressAndFollowsADrag) {
  auto* bar = AddControl<ui::Scrollbar>("Bar", {200, 20});  // x 540 .. 740
  ui::RectTransform* handle = MakeRect(world, "Handle", bar->transform(), {0, 0});
  bar->handleRect = handle;
  bar->SetSize(0.25f);  // the handle is 50 wide and travels 150
  EXPECT_NEAR(handle->GetWorldCorners()[0].x, 540, 1e-3f);
  std::vector<float> values;
  bar->onValueChanged.Add([&](float v) { values.push_back(v); });

  Tap({690, 400});  // centres the handle on x 690: its start at 665
  // The value is the handle's start over its travel: (665 - 540) / 150.
  EXPECT_NEAR(bar->value(), 125.0f / 150.0f, 1e-4f);
  EXPECT_NEAR(handle->GetWorldCorners()[0].x, 665, 1e-3f);
  // The handle now covers 665 to 715, so the press at 700 grabs it without a jump. The pull to 400
  // would put its start far left of the track, and the value stops at 0.
  Drag({700, 400}, {400, 400});  // grabbed inside the handle, dragged past the start
  EXPECT_EQ(bar->value(), 0.0f);
  Drag({560, 400}, {600, 400});  // grabbed 20 into the handle: its start follows to 580
  EXPECT_NEAR(bar->value(), 40.0f / 150.0f, 1e-4f);
  // One event per real change: the drag past the start reports 0 once.
  ASSERT_FALSE(values.empty());
  // Neighbouring entries must differ; a value may still come back later in the list.
  for (size_t i = 1; i < values.size(); ++i) EXPECT_NE(values[i], values[i - 1]);
  EXPECT_EQ(std::count(values.begin(), values.end(), 0.0f), 1);
}

TEST_F(UiEventTest, ScrollRectDragMovesTheContentWithinItsBounds) {
  auto* scroll = AddControl<ui::ScrollRect>("Scroll", {200, 200});  // y 300 .. 500
  scroll->horizontal = false;
  ui::RectTransform* content = MakeRect(world, "Content", scroll->transform(), {200, 600});
  // With anchors and pivot on the top edge, anchoredPosition.y is the distance scrolled: 0 shows
  // the top, and 600 - 200 = 400 shows the bottom. The normalized position runs the other way,
  // from 1 at the top to 0 at the bottom.
  content->SetAnchorMin({0.5f, 1});
  content->SetAnchorMax({0.5f, 1});
  content->SetPivot({0.5f, 1});
  scroll->content = content;
  AddCountedButton("Tappable", {10, 10})->transform().SetParent(&content->transform(), false);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);

  // Moving up 100 of the 400 available takes the position from 1 to 0.75.
  Drag({640, 400}, {700, 500});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-3f);
  EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);  // horizontal is off
  // The 650 pixels upwards exceed the 300 that are left, so the content stops at its bottom; the
  // next drag runs past the top in the same way.
  Drag({640, 350}, {640, 1000});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f);
  Drag({640, 450}, {640, 0});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
  // Half of the 400 pixel travel, hence the y of 200.
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, 200, 1e-3f);
  // A drag that starts on a button inside scrolls and does not click it.
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventTest, InputFieldTakesTypedTextWhileFocused) {
  auto* field = AddControl<ui::InputField>("Name", {300, 50});
  ui::RectTransform* label = MakeRect(world, "Text", field->transform(), {300, 50});
  field->textComponent = label->sceneObject().AddComponent<ui::Text>();
  field->characterLimit = 5;
  std::vector<std::string> ended;
  int changes = 0;
  field->onValueChanged.Add([&](const std::string&) { ++changes; });
  field->onEndEdit.Add([&](const std::string& t) { ended.push_back(t); });

  // Nothing has focus yet, so this text must be dropped and not kept for the field that is tapped
  // later.
  InputScript::TypeText("ignored");
  world.Step(2);
  EXPECT_EQ(field->text(), "");
  Tap({640, 400});
  EXPECT_TRUE(field->isFocused());
  // The newline is left out and the limit counts characters, not bytes: the accented letter takes
  // two bytes, so the five characters kept fill six.
  InputScript::TypeText("h\xc3\xa9l\nlo world");  // one line, at most 5 characters
  world.Step(2);
  EXPECT_EQ(field->text(), "h\xc3\xa9llo");
  EXPECT_EQ(field->textComponent->text, "h\xc3\xa9llo");
  InputScript::KeyPress(KeyCode::Backspace);
  world.Step(3);
  EXPECT_EQ(field->text(), "h\xc3\xa9ll");
  Tap({10, 10});  // elsewhere ends the edit
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"h\xc3\xa9ll"}));
  // The typed run counts as one change and the backspace as the other. Neither the unfocused text
  // nor the end of the edit adds any.
  EXPECT_EQ(changes, 2);
}

TEST(UiTemplateTest, CanvasBuiltFromJsonPlacesAndClicks) {
  World world;
  // The component names in the JSON are looked up in the registry, so the UI types have to be
  // registered before the template is used.
  RegisterUiTypes(TypeRegistry::Global());
  auto t = Template::FromJson(nlohmann::json::parse(R"({"name": "Popup",
    "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 2}],
    "children": [{"name": "Ok", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
         "anchoredPosition": [-10, 10], "sizeDelta": [100, 50]},
        {"type": "Image", "color": [1, 0, 0, 1]},
        {"type": "Button", "interactable": true}]},
      {"name": "Label", "components": [
        {"type": "RectTransform", "sizeDelta": [100, 40]},
        {"type": "Text", "text": "Hi", "fontSize": 20, "alignment": "MiddleCenter",
         "raycastTarget": false}]}]})"),
                              "Popup", "popup.json");
  ASSERT_TRUE(t);
  SceneObject* popup = Instantiate(t);
  ASSERT_TRUE(popup);
  Transform* okTransform = popup->transform().Find("Ok");
  ASSERT_TRUE(okTransform);
  SceneObject* ok = &okTransform->sceneObject();
  ASSERT_TRUE(ok->GetComponent<ui::Button>());
  world.Step();
  // Anchors and pivot are both at the bottom-right corner, so the position is that corner of the
  // button: (1280 - 10, 0 + 10). The button covers x 1170 to 1270 and y 10 to 60, which holds the
  // tap at (1220, 30).
  Vector3 p = ok->transform().position();  // bottom-right corner of the screen, inset 10
  EXPECT_NEAR(p.x, 1270, 1e-3f);
  EXPECT_NEAR(p.y, 10, 1e-3f);
  int clicks = 0;
  ok->GetComponent<ui::Button>()->onClick.Add([&] { ++clicks; });
  InputScript::Tap({1220, 30});
  world.Step(3);
  EXPECT_EQ(clicks, 1);
  auto* label = popup->transform().Find("Label")->sceneObject().GetComponent<ui::Text>();
  EXPECT_EQ(label->alignment, ui::TextAnchor::MiddleCenter);
  EXPECT_FALSE(label->raycastTarget);
}

}  // namespace
}  // namespace engine
