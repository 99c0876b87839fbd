// The forest game from the home screen: its tile downloads the level and clip packages and
// opens the host; the first play is the tutorial on the second package (only the pointed
// item can be tapped), found by a lens oracle that drags the lens onto each wanted item and
// taps it; the popup's Ok; then the six packages in order with one refresh, one expand view
// and one skip, the wrap to the first package, whose completion is the sixth and opens the
// next-episode popup; Home. The records, the happy clips and the frame rates on the way.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "content/home_screen_config.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/collider_2d.h"
#include "engine/time/time.h"
#include "minigames/forest/find_object_controlls.h"
#include "minigames/forest/find_object_minigame.h"
#include "minigames/forest/forest_items.h"
#include "minigames/host/minigame_end_tutorial_popup.h"
#include "tests/integration/app_run.h"
#include "tests/integration/minigame_tile.h"
#include "toolkit/video/video_clip_state_machine.h"
#include "toolkit/widgets/ui_window.h"

namespace {

using engine::SceneObject;

class ForestGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    minigame_test::SelectFirstProfileAgedThree();
    engine::Random::InitState(20);
  }

  // Steps frames until the condition holds, for at most `seconds` of wall time.
  bool Until(const std::function<bool()>& condition, double seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      app.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  FindObjectMinigame* Game() { return engine::FindObjectOfType<FindObjectMinigame>(); }
  FindObjectControlls* Controls() { return Game() ? Game()->findObjControlls.get() : nullptr; }
  static engine::Vector2 Screen(const engine::Vector3& p) {
    return engine::Vector2(p.x + 640, p.y + 400);
  }
  // Input is open on the current level's item set. The packages load on a thread in wall
  // time while these frames run fast, so the set of the level scrolled to may come after
  // the wallet is back: the oracle waits for it.
  bool Playable() {
    FindObjectControlls* c = Controls();
    Randomizer* items = Game() ? Game()->randomizer.get() : nullptr;
    return c && c->UI_interactable && c->itemInteractables && c->lensDraggable &&
           !Game()->levelSkipped && items &&
           items->sceneObject().parent() == Game()->currentLevel.get() &&
           items->howManyItemToCollect() > 0;
  }
  // Drags the lens onto a point: held first (the drag is recognised after 0.1 s), then
  // moved in small steps so every point stays inside the lens.
  void DragLensTo(const engine::Vector3& to) {
    SceneObject* lens = Controls()->mask.get();
    engine::Vector2 from = Screen(lens->transform().position()), end = Screen(to);
    engine::InputScript::TouchDown(0, from);
    app.world().StepSeconds(0.2);
    const int steps = 24;
    for (int i = 1; i <= steps; ++i) {
      engine::InputScript::TouchMove(0, from + (end - from) * (static_cast<float>(i) / steps));
      app.Step();
    }
    engine::InputScript::TouchUp(0);
    app.Step(2);
  }
  void TapWorld(const engine::Vector3& p) {
    engine::InputScript::Tap(Screen(p));
    app.Step(4);
  }
  statusItem* NextWanted() {
    for (const auto& ref : Game()->randomizer->itemsInGame)
      if (statusItem* item = ref.get(); item && item->collectables && !item->collected) return item;
    return nullptr;
  }
  // The lens oracle: each wanted item in turn, the lens dragged onto it and the item tapped
  // through it. Checks the clip and the frame rate of the happy end when `happy` is given.
  void FindThree(const std::string& happy) {
    for (int found = 0; found < 3; ++found) {
      ASSERT_TRUE(Until([&] { return Playable(); })) << "found " << found;
      statusItem* item = NextWanted();
      ASSERT_NE(item, nullptr) << Game()->currentLevel->name << " level "
                               << Game()->getCurrentIndexLevel() << " to find "
                               << Game()->randomizer->howManyItemToCollect();
      if (Game()->tutorial) {
        // The hand points at the item: only its collider is on.
        ASSERT_TRUE(
            Until([&] { return Game()->currentItemCollectable.get() == &item->sceneObject(); }));
        for (const auto& ref : Game()->randomizer->itemsInGame)
          EXPECT_EQ(ref->GetComponent<engine::Collider2D>()->enabled(),
                    ref.get() == item || ref->collected)
              << ref->sceneObject().name;
      }
      engine::Ref<statusItem> wanted(item);
      DragLensTo(item->transform().position());
      TapWorld(item->transform().position());
      ASSERT_TRUE(wanted && wanted->collected) << "the tap through the lens catches it";
    }
    if (happy.empty()) return;
    VideoClipStateMachine* movie = Game()->movieStateMachine.get();
    ASSERT_TRUE(Until([&] { return engine::Time::targetFrameRate() == 30; }, 30));
    ASSERT_NE(movie->currentState(), nullptr);
    EXPECT_EQ(movie->currentState()->Name(), happy);
    ASSERT_TRUE(Until([&] { return engine::Time::targetFrameRate() == 60; }, 30));
  }
  const std::vector<PlayedGameInfo>& Records() {
    return ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  }

  app_test::AppRun app;
};

TEST_F(ForestGameTest, FromTheTileThroughTheTutorialSixLevelsAndTheWrapToTheNextEpisodePopup) {
  ASSERT_TRUE(app.world().LoadScene("HomeScreen"));
  ASSERT_TRUE(Until([] { return SceneObject::Find("Tile_Minigame04") != nullptr; }));
  app.Step(30);
  ASSERT_TRUE(engine::InputScript::TapAt("Tile_Minigame04"));
  ASSERT_TRUE(Until([] { return BundleInfoMemoryCache::Get("Minigame04").IsDownloaded(); }, 120));
  app.Step(30);
  ASSERT_TRUE(engine::InputScript::TapAt("Tile_Minigame04"));
  ASSERT_TRUE(Until([&] { return app.scene() == "Minigame04MainMenu"; }));
  app.Step(30);
  ASSERT_TRUE(engine::InputScript::TapAt("PlayBtn"));

  // The tutorial: the intro is skipped by the host's next button.
  ASSERT_TRUE(Until([&] { return Game() != nullptr; }));
  app.world().StepSeconds(1);
  ASSERT_TRUE(engine::InputScript::TapAt("NextBtn"));
  ASSERT_TRUE(Until([&] { return Playable(); }));
  EXPECT_TRUE(Game()->tutorial);
  EXPECT_EQ(Game()->getCurrentIndexLevel(), 1) << "the tutorial plays the second package";
  EXPECT_EQ(Game()->nextLevel.get(), nullptr) << "nothing preloads in the tutorial";
  FindThree("Happy2");
  EXPECT_TRUE(Records().empty()) << "the tutorial records nothing";
  auto* popup = engine::FindObjectOfType<MinigameEndTutorialPopup>(true);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Until([&] { return popup->IsOpened(); }));
  app.Step(30);
  ASSERT_TRUE(engine::InputScript::TapAt("Ok"));

  // Level 0 with level 1 preloaded, then on through the packages.
  ASSERT_TRUE(Until([&] { return Playable() && !Game()->tutorial; }, 90));
  EXPECT_EQ(Game()->getCurrentIndexLevel(), 0);
  ASSERT_NE(Game()->nextLevel.get(), nullptr);
  EXPECT_EQ(Game()->nextLevel->name.rfind("Level02", 0), 0u) << Game()->nextLevel->name;

  // First package: a refresh draws a new set before it is found.
  ASSERT_TRUE(engine::InputScript::TapAt("SkipItemsBtn"));
  ASSERT_TRUE(Until([&] { return !Controls()->UI_interactable; }, 5));
  int wanted = 0;
  ASSERT_TRUE(Until([&] { return Playable(); }));
  for (const auto& ref : Game()->randomizer->itemsInGame) wanted += ref->collectables ? 1 : 0;
  EXPECT_EQ(wanted, 3);
  FindThree("Happy1");

  // Second package: the expand view first; the items are locked while it shows.
  ASSERT_TRUE(Until([&] { return Playable() && Game()->getCurrentIndexLevel() == 1; }, 90));
  TapWorld(Controls()->ExpandButton->transform().position());
  EXPECT_TRUE(Controls()->magnifyingPressed);
  EXPECT_FALSE(Controls()->itemInteractables);
  ASSERT_TRUE(Until([&] { return !Controls()->magnifyingPressed; }, 30));
  FindThree("Happy2");

  // Third package: skipped. No record; the happy clip still moves on.
  ASSERT_TRUE(Until([&] { return Playable() && Game()->getCurrentIndexLevel() == 2; }, 90));
  const size_t recordsBeforeSkip = Records().size();
  ASSERT_TRUE(engine::InputScript::TapAt("SkipLevelBtn"));
  ASSERT_TRUE(Until([&] { return Game()->getCurrentIndexLevel() == 3; }, 60));
  EXPECT_EQ(Records().size(), recordsBeforeSkip);

  // Packages four to six, then the wrap to the first, whose completion is the sixth.
  const char* clips[] = {"Happy4", "Happy5", "Happy6"};
  for (int level = 3; level <= 5; ++level) {
    ASSERT_TRUE(Until([&] { return Playable() && Game()->getCurrentIndexLevel() == level; }, 90));
    FindThree(clips[level - 3]);
  }
  ASSERT_TRUE(Until([&] { return Playable() && Game()->getCurrentIndexLevel() == 0; }, 90))
      << "after the last package the game starts over at the first";
  FindThree("Happy1");

  // The sixth completed level opens the next-episode popup; Home goes back.
  ASSERT_TRUE(Until([] { return UIWindow::IsWindowOpen(); }, 60));
  app.Step(30);
  ASSERT_TRUE(engine::InputScript::TapAt("HomeBtn"));
  ASSERT_TRUE(Until([&] { return app.scene() == "HomeScreen"; }));

  std::vector<std::string> ids;
  for (const PlayedGameInfo& r : Records()) {
    ids.push_back(r.SceneId.value_or(""));
    EXPECT_FLOAT_EQ(r.Interaction, 1);
    EXPECT_FLOAT_EQ(r.Recognition, 1) << "only wanted items were tapped";
  }
  EXPECT_EQ(ids,
            (std::vector<std::string>{"ForestLumpGame01", "ForestLumpGame02", "ForestLumpGame04",
                                      "ForestLumpGame05", "ForestLumpGame06", "ForestLumpGame01"}));
}

}  // namespace
