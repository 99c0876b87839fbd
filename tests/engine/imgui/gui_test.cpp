// The immediate-mode GUI: clicks, text typed into a focused field, and controls that a
// frame no longer calls disappear.
#include "engine/imgui/gui.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/type_registry.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_script.h"
#include "engine/platform/screen.h"
#include "engine/testing/world.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/text.h"

using engine::gui::Gui;
using engine::InputScript;
using engine::SceneObject;
using engine::Vector2;

namespace {

// A small form, called every frame as a screen would.
class Form : public engine::Behaviour {
 public:
  std::string name;
  std::string pin;
  int saves = 0;
  bool showSave = true;
  void Update() override {
    Gui::Label({20, 20, 300, 40}, "Name");
    name = Gui::TextField({20, 70, 300, 50}, name, "NameField");
    pin = Gui::TextField({20, 130, 300, 50}, pin, "PinField", 4, true);
    if (showSave && Gui::Button({20, 200, 200, 60}, "Save")) ++saves;
  }
};

// GUI rectangles are top-left based; input is bottom-left based.
Vector2 At(float x, float y) {
  return Vector2(x, static_cast<float>(engine::Screen::height()) - y);
}

std::string Shown(const std::string& object) {
  SceneObject* o = SceneObject::Find(object);
  auto* text = o ? o->GetComponentInChildren<engine::ui::Text>() : nullptr;
  return text ? text->text : "<none>";
}

TEST(Gui, AButtonClicksOnlyWhenThePressBeginsAndEndsOnIt) {
  engine::testing::World world;
  Form* form = world.CreateWith<Form>("form");
  world.Step(2);
  InputScript::Tap(At(100, 230));
  world.Step(4);
  EXPECT_EQ(form->saves, 1);
  // Pressed on the button, released elsewhere: no click.
  InputScript::Drag(At(100, 230), At(600, 600), 5);
  world.Step(10);
  // Pressed elsewhere, released on the button: no click either.
  InputScript::Drag(At(600, 600), At(100, 230), 5);
  world.Step(10);
  EXPECT_EQ(form->saves, 1);
  // Scripts place a canvas control by its rectangle, as the app registers it.
  engine::TypeRegistry registry;
  engine::RegisterUiTypes(registry);
  EXPECT_TRUE(InputScript::TapAt("Save"));
  world.Step(4);
  EXPECT_EQ(form->saves, 2) << "scripts tap a control by its text";

  form->showSave = false;
  world.Step(2);
  EXPECT_EQ(SceneObject::Find("Save"), nullptr) << "a control not called is hidden";
}

TEST(Gui, TypedTextGoesToTheFocusedFieldOnly) {
  engine::testing::World world;
  Form* form = world.CreateWith<Form>("form");
  world.Step(2);
  InputScript::TypeText("lost");
  world.Step(2);
  EXPECT_EQ(form->name, "") << "no field has the focus";

  InputScript::Tap(At(50, 90));
  world.Step(3);
  EXPECT_TRUE(Gui::HasFocus());
  InputScript::TypeText("Zoë!");
  world.Step(2);
  InputScript::KeyPress(engine::KeyCode::Backspace);
  world.Step(3);
  EXPECT_EQ(form->name, "Zoë");
  EXPECT_EQ(Shown("NameField"), "Zoë|");

  // The secret field: another tap moves the focus; it keeps four characters, shown as stars.
  InputScript::Tap(At(50, 150));
  world.Step(3);
  InputScript::TypeText("123456");
  world.Step(2);
  EXPECT_EQ(form->pin, "1234");
  EXPECT_EQ(form->name, "Zoë");
  EXPECT_EQ(Shown("PinField"), "****|");
  InputScript::KeyPress(engine::KeyCode::Return);
  world.Step(3);
  EXPECT_FALSE(Gui::HasFocus());

  // A press outside every field ends the focus too.
  InputScript::Tap(At(50, 90));
  world.Step(3);
  InputScript::Tap(At(700, 700));
  world.Step(3);
  EXPECT_FALSE(Gui::HasFocus());
}

}  // namespace
