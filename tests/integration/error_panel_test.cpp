// The global error panel from the shipped "ErrorPanelUI": opened by key from any scene, in
// the frame its manager is created or when the scene already holds the popup; it stops time
// while open, shows the key's text, and closes by Ok or the back key.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "tests/integration/app_run.h"

using app_test::AppRun;
using engine::LogCapture;
using engine::LogType;
using engine::SceneObject;

namespace {

// Falls back to an empty string when the object or its Text is missing, so an absent popup shows
// up as a failed comparison instead of a crash.
std::string MessageShown() {
  SceneObject* message = SceneObject::Find("Message");
  auto* text = message ? message->GetComponent<engine::ui::Text>() : nullptr;
  return text ? text->text : "";
}

}  // namespace

TEST(ErrorPanel, OpensByKeyFromAnySceneStopsTimeAndClosesByOkOrTheBackKey) {
  // The setups differ in what exists when the panel is asked for: a manager that has not yet run a
  // frame, one that has run two, or a popup already in the scene. Each case gets its own AppRun.
  enum class Setup { CreatedThisFrame, AfterStart, SceneHoldsThePopup };
  struct Case {
    const char* name;
    Setup setup;
    bool byEscape;
  } cases[] = {
      {"asked in the frame the manager is made, Ok", Setup::CreatedThisFrame, false},
      {"asked after the manager started, Escape", Setup::AfterStart, true},
      {"the scene already holds the popup, Escape", Setup::SceneHoldsThePopup, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppRun run;
    ASSERT_TRUE(run.world().LoadScene("HomeScreen"));
    if (c.setup == Setup::SceneHoldsThePopup) {
      SceneObject* placed =
          engine::Instantiate(engine::Resources::Load<engine::Template>("ErrorPanelUI"));
      ASSERT_NE(placed, nullptr);
      // Instantiated copies carry a "(Clone)" suffix, so the plain name is set by hand to make
      // this one look like an object placed in the scene.
      placed->name = "ErrorPanelUI";
      placed->GetComponentInChildren<ErrorPanelLogic>()->sceneObject().SetActive(false);
    }
    LogCapture log;
    ErrorPanelManager* manager = Singleton<ErrorPanelManager>::Instance();
    ASSERT_NE(manager, nullptr);
    // The other two setups skip this, so their request comes before the new manager has stepped a
    // single frame.
    if (c.setup == Setup::AfterStart) run.Step(2);
    manager->ShowErrorPanel("InternetConnectionRequired");
    // Must hold at once, before any frame runs, and still hold 30 frames later, so a late start of
    // the manager may not close what was already asked for.
    EXPECT_TRUE(manager->IsOpened());
    run.Step(30);
    EXPECT_TRUE(manager->IsOpened());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(MessageShown(), "Please connect to the internet to continue.");
    // Passing true counts inactive popups too, so a hidden duplicate beside the placed one would
    // also fail here.
    EXPECT_EQ(engine::FindObjectsOfType<ErrorPanelLogic>(true).size(), 1u) << "a second popup";

    if (c.byEscape)
      engine::InputScript::KeyPress(engine::KeyCode::Escape);
    else
      ASSERT_TRUE(engine::InputScript::TapAt("Ok"));
    ASSERT_TRUE(run.world().RunUntil([&] { return !manager->IsOpened(); }, 60));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(log.Count(LogType::Error), 0);

    // Shown again with another key after a scene change: the popup persists.
    engine::SceneManager::LoadScene("ProfileScreen");
    run.Step(2);
    // A different key from the first time, so text left over from the earlier opening cannot pass.
    manager->ShowErrorPanel("ErrorMessage");
    run.Step(30);
    EXPECT_EQ(MessageShown(), "Oops! Something went wrong. Please try again.");
    engine::InputScript::KeyPress(engine::KeyCode::Escape);
    EXPECT_TRUE(run.world().RunUntil([&] { return !manager->IsOpened(); }, 60));
  }
}

TEST(ErrorPanel, WithoutItsTemplateNothingOpensAndCallersDoNotWait) {
  AppRun run;
  ASSERT_TRUE(run.world().LoadScene("HomeScreen"));
  // Redirected only after HomeScreen has loaded, so the scene itself still gets its resources and
  // just the later popup lookup comes up empty.
  engine::Paths::SetResourcesPath(run.world().dataDir());
  LogCapture log;
  ErrorPanelManager* manager = Singleton<ErrorPanelManager>::Instance();
  manager->ShowErrorPanel("ErrorMessage");
  // A caller that waits for the panel to close polls this flag; it has to stay false, and time has
  // to keep running, or that caller would hang.
  EXPECT_FALSE(manager->IsOpened());
  EXPECT_TRUE(
      log.Contains(LogType::Error, "ErrorPanelManager.ShowErrorPanel has no error panel window"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}
