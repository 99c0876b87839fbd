#include "toolkit/widgets/world_input_gate.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/frame/toolkit/widgets/widget_test_support.h"
#include "toolkit/widgets/ui_button.h"
#include "toolkit/widgets/ui_window.h"

namespace {

using engine::SceneObject;
using engine::Vector2;

class WorldInputGateTest : public widgets_test::WidgetTest {
 protected:
  UIButton* MakeButton(const std::string& name, Vector2 at, int* clicks) {
    auto* button = Boxed(name, at)->AddComponent<UIButton>();
    button->OnClick.Add([clicks](UIButton&) { ++*clicks; });
    return button;
  }
};

// The window's tap recognizer is registered before the button's, so the tap closes the
// window first and only the closing frame keeps it from pressing the button as well.
TEST_F(WorldInputGateTest, TheTapThatClosesAWindowDoesNotPressTheButtonBeneath) {
  StepReal(1);  // past the click guard of new buttons
  SceneObject* popup = Boxed("popup", Vector2(0, 0));
  auto* window = popup->AddComponent<UIWindow>();
  window->OpenPanel(nullptr);
  world.Step();  // the window starts: its recognizer is registered
  int clicks = 0;
  MakeButton("below", Vector2(-300, 0), &clicks);
  world.Step();

  TapWorld(Vector2(-300, 0));
  EXPECT_FALSE(UIWindow::IsWindowOpen());
  EXPECT_EQ(clicks, 0);
  // The next frames belong to the world again.
  StepReal(1);
  TapWorld(Vector2(-300, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(WorldInputGateTest, ATouchOverAScreenSpaceControlIsNotTheWorlds) {
  StepReal(1);
  engine::ui::Canvas* canvas = engine::ui_test::MakeCanvas(world);
  auto* panel = engine::ui_test::MakeRect(world, "panel", canvas->transform(), Vector2(200, 200),
                                          Vector2(-300, 0));
  panel->sceneObject().AddComponent<engine::ui::Image>();
  int covered = 0, free = 0;
  UIButton* coveredButton = MakeButton("covered", Vector2(-300, 0), &covered);
  MakeButton("free", Vector2(300, 0), &free);
  world.Step();

  EXPECT_FALSE(WorldInputGate::MayAct(ScreenOf(Vector2(-300, 0)), *coveredButton));
  EXPECT_TRUE(WorldInputGate::MayAct(ScreenOf(Vector2(300, 0))));
  TapWorld(Vector2(-300, 0));
  TapWorld(Vector2(300, 0));
  EXPECT_EQ(covered, 0);
  EXPECT_EQ(free, 1);
}

}  // namespace
