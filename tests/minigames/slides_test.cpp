// Tap-through slides, the mover and the spinner.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/input/input_script.h"
#include "engine/time/time.h"
#include "minigames/slides/tutorial.h"
#include "tests/scene_engine/scene_fixture.h"
#include "toolkit/widgets/ui_window.h"

namespace {

// Runs a three-page tap-through tutorial and two small animation behaviours in a simulated scene,
// moving time by fixed steps. Slides builds the tutorial and the pages, Press taps and lets three
// frames pass, and the tests then compare the page index and the recorded end times. Time between
// presses matters: the tutorial ignores a tap that follows the last accepted one too soon, so the
// tests wait 0.7 s between taps that must count.
class SlidesTest : public scene_test::SceneFixture {
 protected:
  // Three pages named out of creation order; a page's "state" is the last trigger it got.
  Tutorial* Slides() {
    engine::SceneObject* root = world.Create("Slides");
    // The object stays inactive until the pages and the end listener are in place, so the tutorial
    // wakes with its children already there to be collected.
    root->SetActive(false);
    auto* slides = root->AddComponent<Tutorial>();
    for (const char* name : {"Page3", "Page1", "Page2"})
      pages[name] = world.Create(name, &root->transform())->AddComponent<engine::Animator>();
    slides->SlidesEnded.Add([this](engine::Object*) { endedAt.push_back(engine::Time::time()); });
    root->SetActive(true);
    world.Step();
    return slides;
  }
  void Press() {
    engine::InputScript::Tap(Screen(0, 0));
    world.Step(3);
  }
  std::map<std::string, engine::Animator*> pages;
  std::vector<float> endedAt;
};

TEST_F(SlidesTest, ThreePressesWalkThePagesByNameAndEndThem) {
  Tutorial* slides = Slides();
  ASSERT_EQ(slides->tutorialPages.size(), 3u);
  EXPECT_EQ(slides->tutorialPages[0].get(), pages["Page1"]);
  EXPECT_EQ(slides->tutorialPages[2].get(), pages["Page3"]);
  EXPECT_TRUE(log.Contains("TUT START"));
  world.StepSeconds(1);
  Press();
  EXPECT_EQ(slides->currentTutorialIndex, 1);
  Press();  // within 0.6 s: ignored
  EXPECT_EQ(slides->currentTutorialIndex, 1);
  world.StepSeconds(0.7);
  Press();
  world.StepSeconds(0.7);
  Press();
  float lastPress = engine::Time::time();
  EXPECT_EQ(slides->currentTutorialIndex, 3);
  EXPECT_TRUE(endedAt.empty());
  world.StepSeconds(1);
  ASSERT_EQ(endedAt.size(), 1u);
  // lastPress is read after the three frames of Press, so up to 3 / 64 = 0.047 s of the 0.8 s
  // delay has already run by then.
  EXPECT_NEAR(endedAt[0] - lastPress, 0.8f - 3 / 64.0f, 0.05f) << "0.8 s after the last press";
  Press();  // a fourth press does nothing
  world.StepSeconds(1);
  EXPECT_EQ(endedAt.size(), 1u);

  slides->StartTutorial();
  EXPECT_EQ(slides->currentTutorialIndex, 0);
  for (int i = 0; i < 3; ++i) {
    world.StepSeconds(0.7);
    Press();
  }
  world.StepSeconds(1);
  EXPECT_EQ(endedAt.size(), 2u) << "a second run ends again";
}

TEST_F(SlidesTest, TheSpinnerTurnsOnRealTimeWhileTheMoverStopsWithGameTime) {
  engine::SceneObject* spinner = world.Create("Spinner");
  auto* spin = spinner->AddComponent<RotatingScript>();
  engine::SceneObject* cube = world.Create("Cube");
  auto* mover = world.Create("Mover")->AddComponent<CubesMoves>();
  mover->Objectmoves = cube;
  mover->speed = 10;
  mover->toX = mover->toZ = true;
  world.Step();
  world.StepSeconds(1);
  EXPECT_NEAR(spin->loadingRotation, -180, 4);
  EXPECT_NEAR(cube->transform().position().x, 10, 0.5);
  EXPECT_NEAR(cube->transform().position().z, 10, 0.5);
  EXPECT_EQ(cube->transform().position().y, 0);
  auto* window = world.Create("Popup")->AddComponent<UIWindow>();
  world.Step();
  window->OpenPanel(nullptr);
  // Read after the panel has opened, with no frame between, so the exact comparison below shows
  // that the mover gains nothing while game time stands still.
  float x = cube->transform().position().x;
  world.StepSeconds(1);
  EXPECT_NEAR(spin->loadingRotation, -360, 8) << "half a turn per second at time scale 0";
  EXPECT_EQ(cube->transform().position().x, x);
}

}  // namespace
