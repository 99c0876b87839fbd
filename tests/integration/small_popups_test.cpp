// The quit question from its shipped template, and the analytics click handler under a
// scripted tap.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "frame/localization/analytics_button_click_registration.h"
#include "parental/quit_confirmation_panel_logic.h"
#include "tests/integration/app_run.h"
#include "toolkit/widgets/ui_button.h"

using app_test::AppRun;
using engine::SceneObject;

// Each case builds its own app and popup, so an answer from one case cannot turn up in the next.
// The lambda given to OpenPanel appends to a vector instead of setting a flag, which lets the
// check see how often it ran.
TEST(QuitQuestion, OkSaysYesAndCancelEscapeOrATapOutsideSayNo) {
  enum class Answer { Ok, Cancel, Escape, TapOutside };
  struct Case {
    Answer answer;
    bool result;
  } cases[] = {{Answer::Ok, true},
               {Answer::Cancel, false},
               {Answer::Escape, false},
               {Answer::TapOutside, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    AppRun run;
    ASSERT_TRUE(run.world().LoadScene("HomeScreen"));
    SceneObject* popup = engine::Instantiate(
        engine::Resources::Load<engine::Template>("Popups/QuitConfirmationPanel"));
    ASSERT_NE(popup, nullptr);
    auto* window = popup->GetComponentInChildren<QuitConfirmationPanelLogic>(true);
    ASSERT_NE(window, nullptr);
    std::vector<bool> answers;
    window->OpenPanel([&](bool yes) { answers.push_back(yes); });
    run.Step(30);
    switch (c.answer) {
      case Answer::Ok:
        ASSERT_TRUE(engine::InputScript::TapAt("Ok"));
        break;
      case Answer::Cancel:
        ASSERT_TRUE(engine::InputScript::TapAt("Cancel"));
        break;
      case Answer::Escape:
        engine::InputScript::KeyPress(engine::KeyCode::Escape);
        break;
      case Answer::TapOutside:
        // A point near the corner of the screen, away from both buttons, so only the area around
        // the window can react.
        engine::InputScript::Tap(engine::Vector2(30, 30));
        break;
    }
    run.Step(30);
    // The whole list is compared: no answer gives an empty list and a double answer gives two
    // entries, and both fail. The braces make a list of one element; parentheses would take the
    // value as a size.
    EXPECT_EQ(answers, std::vector<bool>{c.result});
  }
}

TEST(AnalyticsButtonClick, ATapSendsSceneButtonClickAndNameAndKeepsThemAfterASceneChange) {
  AppRun run;
  ASSERT_TRUE(run.world().LoadScene("HomeScreen"));
  // Above the screens' panels: a world button under a screen-space control takes no tap.
  SceneObject* button = SceneObject::Create("PlayButton");
  button->transform().SetPosition(engine::Vector3(0, 365, 0));
  button->AddComponent<engine::BoxCollider2D>()->size = engine::Vector2(60, 60);
  button->AddComponent<UIButton>();
  button->AddComponent<AnalyticsButtonClickRegistration>();
  // Without this the load of ProfileScreen would destroy the button and the second TapAt would
  // find nothing to tap.
  engine::DontDestroyOnLoad(button);
  run.Step(70);  // past the button's guard of its first second
  ASSERT_TRUE(engine::InputScript::TapAt("PlayButton"));
  run.Step(3);
  engine::SceneManager::LoadScene("ProfileScreen");
  run.Step(70);
  ASSERT_TRUE(engine::InputScript::TapAt("PlayButton"));
  run.Step(3);
  // The second tap is made in ProfileScreen and still reports HomeScreen, so the scene part of the
  // event must not be read afresh at each tap. The list is exact, so an extra event fails too.
  EXPECT_EQ(AppRun::Events(), (std::vector<std::string>{"HomeScreen:ButtonClick:PlayButton",
                                                        "HomeScreen:ButtonClick:PlayButton"}));
}
