// The minigame host frame: the tutorial decision of the first and later plays, a play
// ignored during the leaves, replay from the end popup, a host without its template, and
// the end-of-tutorial popup's answers.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "engine/assets/template.h"
#include "engine/core/type_registry.h"
#include "engine/platform/analytics.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "minigames/host/minigame_end_tutorial_popup.h"
#include "minigames/host/minigame_manager.h"
#include "tests/scene_engine/scene_fixture.h"

namespace {

// A host that notes each game object it is handed and the tutorial flag.
class ProbeHost : public MinigameManager {
 public:
  // One entry per SetupMinigame() call, in order, so the size also tells how many loads have
  // finished their setup.
  std::vector<bool> setups;
  using MinigameManager::shouldShowNextEpisodePopup;

 protected:
  void SetupMinigame(engine::SceneObject& game, bool showTutorial) override {
    EXPECT_EQ(game.name, "Game(Clone)");
    setups.push_back(showTutorial);
  }
};

// Registers the probe with MinigameManager as its base, once per process, since both fixtures call
// this from SetUp.
void RegisterOnce() {
  static bool done = [] {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    RegisterAllTypes(registry);
    registry.Component<ProbeHost, MinigameManager>("ProbeHost");
    return true;
  }();
  (void)done;
}

// The prefix is the sceneName set in Host(). SetUp clears the events, so the count covers the
// current test.
int PlayEvents() {
  const auto& events = engine::Analytics::Events();
  return static_cast<int>(std::count_if(events.begin(), events.end(),
                                        [](const auto& e) { return e.name == "MinigameX:Play"; }));
}

class MinigameHostTest : public scene_test::SceneFixture {
 protected:
  void SetUp() override {
    RegisterOnce();
    engine::Analytics::ResetForTests();
  }
  // The hooks are static and one test fills them with lambdas that capture its locals by
  // reference. Left in place, they would point at dead variables in the next test.
  void TearDown() override { HostLinks::ResetForTests(); }

  ProbeHost* Host(bool withTemplate = true) {
    auto* host = world.CreateWith<ProbeHost>("Host");
    host->tmpCurrentConfiguration.sceneName = "MinigameX";
    menu = world.Create("Menu");
    inGame = world.Create("InGame");
    host->menuButtonsLayer = menu;
    host->inGameButtonsLayer = inGame;
    // Without the template the host has nothing to instantiate, which is the error case.
    if (withTemplate)
      host->minigameTemplate = engine::Template::FromJson({{"name", "Game"}}, "Game", "game.json");
    world.Step();
    return host;
  }
  // Waits for the load to end with a game object present; false means that did not happen within
  // the limit.
  bool Playing(ProbeHost* host) {
    return world.RunUntil([&] { return !host->loading() && host->content(); }, 300);
  }

  engine::SceneObject* menu = nullptr;
  engine::SceneObject* inGame = nullptr;
};

TEST_F(MinigameHostTest, TheFirstPlayRunsTheTutorialAndLaterPlaysOnlyOnRequest) {
  ProbeHost* host = Host();
  EXPECT_FALSE(engine::Prefs::HasKey("FirstTimeMinigameX"));
  // Asks for no tutorial, yet the first setup gets true: the missing FirstTimeMinigameX key
  // decides. The key is written during the call, before the game has loaded.
  host->PlayOnClick(false);
  EXPECT_EQ(engine::Prefs::GetInt("FirstTimeMinigameX"), 1);
  host->PlayOnClick(false);  // a second tap during the leaves
  ASSERT_TRUE(Playing(host));
  EXPECT_EQ(host->setups, std::vector<bool>{true});
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_TRUE(inGame->activeSelf());
  engine::SceneObject* first = host->content();

  host->PlayOnClick(false);
  // content() may be null between the old game and the new one, so a change of pointer alone would
  // not prove that the reload is done.
  ASSERT_TRUE(world.RunUntil(
      [&] { return host->content() != first && host->content() && !host->loading(); }, 300));
  host->PlayOnClick(true);  // the details popup's tutorial button
  ASSERT_TRUE(world.RunUntil([&] { return host->setups.size() == 3 && !host->loading(); }, 300));
  EXPECT_EQ(host->setups, (std::vector<bool>{true, false, true}));
  // Four PlayOnClick() calls but three setups: the tap during the leaves loads nothing, yet its
  // Play event is counted.
  EXPECT_EQ(PlayEvents(), 4);
  // One game object at a time.
  int games = 0;
  // Replaced games must be gone from the stage, not just dropped by the host.
  engine::Stage::Current().ForEachRoot([&](engine::SceneObject& o) {
    if (o.name == "Game(Clone)") ++games;
  });
  EXPECT_EQ(games, 1);
}

TEST_F(MinigameHostTest, ReplayFromTheEndPopupReloadsWithoutTutorialOrPlayEvent) {
  ProbeHost* host = Host();
  auto* popup = world.CreateWith<SimpleNextEpisodePopup>("NextEpisode");
  host->nextEpisodePanel = popup;
  world.Step();
  host->PlayOnClick(false);
  ASSERT_TRUE(Playing(host));
  // With the key gone, a normal play would count as the first and run the tutorial. The false in
  // the second setup and the key still missing at the end show that replay bypasses that decision.
  engine::Prefs::DeleteKey("FirstTimeMinigameX");

  engine::InputScript::KeyPress(engine::KeyCode::Escape);
  world.Step(3);
  ASSERT_TRUE(popup->IsOpened());
  // Set before closing, so that the answer is there when the host reacts to the close.
  popup->PanelResult = NextEpisodePanelResult::Replay;
  popup->ClosePanel();
  ASSERT_TRUE(world.RunUntil([&] { return host->setups.size() == 2 && !host->loading(); }, 300));
  EXPECT_EQ(host->setups, (std::vector<bool>{true, false}));
  EXPECT_EQ(PlayEvents(), 1);
  EXPECT_FALSE(engine::Prefs::HasKey("FirstTimeMinigameX"));
}

TEST_F(MinigameHostTest, AHostWithoutItsTemplateShowsTheErrorThenItsMenuThenHome) {
  bool errorOpen = false;
  std::vector<std::string> shown;
  // The two hooks share errorOpen: showing the panel sets it, and the test clears it later to act
  // as the player closing the panel.
  HostLinks::showErrorPanel = [&](const std::string& key) {
    shown.push_back(key);
    errorOpen = true;
  };
  HostLinks::isErrorPanelOpen = [&] { return errorOpen; };
  ProbeHost* host = Host(false);
  host->PlayOnClick(false);
  world.StepSeconds(1.6);
  EXPECT_EQ(shown, std::vector<std::string>{"ErrorMessage"});
  // Well past the time the error took to appear, so a host that did not wait for the panel would
  // have finished loading by now.
  world.StepSeconds(3);
  EXPECT_TRUE(host->loading()) << "waits while the panel is open";
  errorOpen = false;
  ASSERT_TRUE(world.RunUntil([&] { return !host->loading(); }, 300));
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FALSE(inGame->activeSelf());
  EXPECT_TRUE(host->setups.empty());
  world.Step(2);
  EXPECT_TRUE(log.Contains("Scene 'HomeScreen'")) << "asked for the home screen";
}

class EndTutorialPopupTest : public scene_test::SceneFixture {
 protected:
  void SetUp() override {
    RegisterOnce();
    engine::SceneObject* o = world.Create("EndTutorial");
    popup = o->AddComponent<MinigameEndTutorialPopup>();
    // Centred on the popup at the origin, the box reaches 100 units to each side.
    o->AddComponent<engine::BoxCollider2D>()->size = engine::Vector2(200, 200);
    ok = world.Create("Ok", &o->transform())->AddComponent<engine::ui::Button>();
    cancel = world.Create("Cancel", &o->transform())->AddComponent<engine::ui::Button>();
    world.Step();
  }
  MinigameEndTutorialPopup* popup = nullptr;
  engine::ui::Button* ok = nullptr;
  engine::ui::Button* cancel = nullptr;
};

// One popup serves all four cases, so reopening after each kind of close is covered as well.
TEST_F(EndTutorialPopupTest, OkPlaysAndEveryOtherCloseAsksForTheTutorialAgain) {
  enum Way { kOk, kCancel, kEscape, kTapOutside };
  const std::pair<Way, bool> cases[] = {
      {kOk, true}, {kCancel, false}, {kEscape, false}, {kTapOutside, false}};
  for (const auto& [way, expected] : cases) {
    std::vector<bool> answers;
    // A fresh vector per case, compared as a whole below, catches a missing answer and a doubled
    // one as well as a wrong value.
    popup->OpenPanel([&answers](bool r) { answers.push_back(r); });
    world.Step(2);
    ASSERT_TRUE(popup->IsOpened()) << way;
    switch (way) {
      case kOk:
        ok->Press();
        break;
      case kCancel:
        cancel->Press();
        break;
      case kEscape:
        engine::InputScript::KeyPress(engine::KeyCode::Escape);
        break;
      case kTapOutside:
        // Called directly instead of through a tap; the point (500, 300) lies outside the 200 by
        // 200 box.
        popup->HandleTapOutside(Screen(500, 300));
        break;
    }
    world.Step(4);
    EXPECT_FALSE(popup->IsOpened()) << way;
    EXPECT_EQ(answers, std::vector<bool>{expected}) << way;
  }
}

}  // namespace
