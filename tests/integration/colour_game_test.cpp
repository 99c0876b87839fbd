// The colour game opened from its home-screen tile (its sprite stream downloaded on the
// way): the first play's tutorial, the popup's Ok reloading the game without it, five cards
// played to their end by a colour oracle (one with a wrong mix) and one skipped, then home;
// the records and design events it leaves. And the card drawn on the GL device, its
// regions hidden until their colour is mixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "content/bundles_manager.h"
#include "engine/core/stage.h"
#include "engine/math/random.h"
#include "frame/plugin/file_system_plugin.h"
#include "minigames/colour/color_minigame.h"
#include "minigames/colour/minigame01_manager.h"
#include "minigames/host/minigame_end_tutorial_popup.h"
#include "engine/input/input_script.h"
#include "tests/engine/render/gl_test_support.h"
#include "tests/integration/app_run.h"
#include "tests/integration/minigame_tile.h"
#include "tests/support/routine_runner.h"

namespace {

// The ampoules that mix a colour.
std::vector<std::string> Recipe(const std::string& colour) {
  // A card's colour is either a single ampoule or a pair: "orange" gives redampoule then
  // yellowampoule, while "red" gives redampoule alone.
  static const std::map<std::string, std::vector<std::string>> recipes = {
      {"purple", {"redampoule", "bluampoule"}},
      {"orange", {"redampoule", "yellowampoule"}},
      {"green", {"yellowampoule", "bluampoule"}},
      {"red", {"redampoule"}},
      {"yellow", {"yellowampoule"}},
      {"blue", {"bluampoule"}}};
  // at() throws std::out_of_range for a name outside the table, the empty string included, so a
  // new card colour needs a row here first.
  return recipes.at(colour);
}

// Plays the game through screen taps alone and reads its state back from the live objects. The app
// member is built before SetUp runs, so the profile and the seed are set on a world that already
// exists.
class ColourGameTest : public ::testing::Test {
 protected:
  explicit ColourGameTest(int width = 1280, int height = 800) : app("", width, height) {}
  void SetUp() override {
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
    BundlesManager::ResetForTests();
    ProfileManager* profiles = ProfileManager::Instance();
    profiles->Initialize();
    // Indexing needs at least one profile after Initialize. The age is set before that profile is
    // handed over as the selected one.
    profiles->GetProfiles()[0].Age = 3;
    profiles->SetSelectedProfile(profiles->GetProfiles()[0]);
    // A fixed seed makes the engine's random draws repeat from run to run. The checks still take
    // card numbers from the game, not from this seed.
    engine::Random::InitState(4);
  }
  void TearDown() override { BundlesManager::ResetForTests(); }

  bool Run(const std::function<bool()>& until) { return minigame_test::WaitFor(app, until); }
  // Looked up afresh on each call, because the popup's Ok and the unload replace or remove the
  // game object; a pointer kept across either would dangle.
  ColorMinigame* Game() { return engine::FindObjectOfType<ColorMinigame>(); }
  Minigame01Manager* Host() { return engine::FindObjectOfType<Minigame01Manager>(); }
  // A failed ASSERT returns from this helper only, so the calling test carries on to its next
  // line.
  void Tap(const std::string& name) {
    ASSERT_TRUE(engine::InputScript::TapAt(name)) << name;
    app.Step(4);
  }
  // A missing game counts as not idle, which covers the time while the scene loads. The animation
  // flag is read only once a game has been found.
  void WaitIdle() {
    app.Step(2);
    ASSERT_TRUE(Run([&] { return Game() && !Game()->animating() && !Host()->loading(); }));
  }
  void Mix(const std::string& colour) {
    for (const std::string& ampoule : Recipe(colour)) Tap(ampoule);
    Tap("okButton");
    WaitIdle();
  }

  app_test::AppRun app;
};

// The card drawn on the GL device: each of its colour regions stays hidden (grey hatch) until
// the child mixes its colour, and then shows in it. A small window keeps software GL quick.
class ColourCardPixelTest : public ColourGameTest {
 protected:
  static constexpr int kWidth = 640, kHeight = 400;
  ColourCardPixelTest() : ColourGameTest(kWidth, kHeight) {
    // The raw pointer is taken before the move, which leaves gl empty. Without a GL device it
    // stays null, the engine keeps the device it had, and the test stops at its first assertion.
    auto gl = engine::render_test::StartGl(kWidth, kHeight);
    device = gl.get();
    if (gl) app.world().engine().SetRenderDevice(std::move(gl));
  }

  struct Counts {
    int yellow = 0, orange = 0, grey = 0;
  };
  // The card's pixels by kind, over the inner part of the card drawn last frame.
  Counts CountCard() {
    // One more frame is drawn first, so the pixels read back show the present state of the card.
    app.Step();
    std::optional<engine::Image> frame = device->ReadPixels();
    std::optional<engine::Vector2> at = engine::InputScript::ScreenPointOf("card");
    Counts counts;
    if (!frame || !at) {
      ADD_FAILURE() << "no frame or no card";
      return counts;
    }
    // The screen point's y counts from the bottom and image rows from the top: with kHeight 400, y
    // 200 becomes row 199.
    const int cx = static_cast<int>(at->x), cy = kHeight - 1 - static_cast<int>(at->y);
    for (int y = cy - 60; y <= cy + 60; ++y)
      for (int x = cx - 70; x <= cx + 70; ++x) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        engine::Color32 c = frame->GetPixel(x, y);
        // The three kinds cannot overlap. For example (255, 220, 0) is yellow and (255, 165, 0)
        // orange, while a green of exactly 170 is neither. Grey needs nearly equal channels and a
        // red of 121 to 234, which leaves out white and black.
        if (c.r > 190 && c.g > 170 && c.b < 60) ++counts.yellow;
        else if (c.r > 190 && c.g > 100 && c.g < 170 && c.b < 80) ++counts.orange;
        else if (std::abs(c.r - c.g) < 6 && std::abs(c.g - c.b) < 6 && c.r > 120 && c.r < 235)
          ++counts.grey;
      }
    return counts;
  }

  // Not owned: the engine holds the device after the constructor hands it over.
  engine::GlDevice* device = nullptr;
};

TEST_F(ColourGameTest, FromItsTileTutorialThenFiveCardsByTheOracleAndASkipThenHome) {
  minigame_test::OpenFromHome(app, "Minigame01", {"Minigame01Sprites"}, "Minigame01MainMenu");
  // A fatal failure inside OpenFromHome ends only that function, so the test has to stop itself
  // here.
  if (HasFatalFailure()) return;
  Tap("PlayBtn");
  WaitIdle();
  ASSERT_TRUE(Game()->tutorial) << "the first play teaches";
  EXPECT_EQ(Game()->currentCard(), 0);
  ASSERT_NE(Game()->current()->Colors, std::vector<std::string>{});

  // The tutorial card wants yellow, then orange, so the second mix below is yellow with red.
  for (const char* name : {"yellowampoule", "okButton"}) Tap(name);
  WaitIdle();
  Tap("card");
  app.world().StepSeconds(2.5);
  for (const char* name : {"yellowampoule", "redampoule", "okButton"}) Tap(name);
  // The celebration shows on the screen, clear of the board's buttons.
  ASSERT_TRUE(Run([] { return engine::SceneObject::Find("tamselhappy") != nullptr; }));
  // Screen y grows upwards: the figure must be above the bottom edge and lower than the ok button.
  std::optional<engine::Vector2> happy = engine::InputScript::ScreenPointOf("tamselhappy");
  ASSERT_TRUE(happy);
  EXPECT_GT(happy->y, 0);
  EXPECT_LT(happy->y, engine::InputScript::ScreenPointOf("okButton")->y);
  auto* popup = engine::FindObjectOfType<MinigameEndTutorialPopup>(true);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Run([&] { return popup->IsOpened(); }));
  app.Step(30);
  Tap("Ok");
  // The old game object still answers just after the tap; only the tutorial flag tells the
  // reloaded one from it.
  ASSERT_TRUE(Run([&] { return Game() && !Game()->tutorial && !Host()->loading(); }));
  WaitIdle();

  std::vector<int> recorded;
  int skipped = -1;
  // Six rounds give five completed cards and one skip: round 0 starts with a wrong mix and round 1
  // is the skip.
  for (int card = 0; card < 6; ++card) {
    const ColorMinigame::CardInfo* info = Game()->current();
    int index = Game()->currentCard();
    // Copied, since the game's current card changes once the last colour is mixed.
    std::vector<std::string> colours = info->Colors;
    if (card == 1) {
      skipped = index;
      Tap("resetButton");
      ASSERT_TRUE(Run([&] { return Game()->currentCard() != index; }));
      WaitIdle();
      continue;
    }
    if (card == 0) {
      std::string wrong;
      // Without a break the last colour absent from the card wins. The card must lack at least one
      // colour, or the name stays empty and Recipe throws.
      for (const char* name : ColorMinigame::colorNames)
        if (std::find(colours.begin(), colours.end(), name) == colours.end()) wrong = name;
      Mix(wrong);
    }
    for (size_t i = 0; i < colours.size(); ++i) {
      for (const std::string& ampoule : Recipe(colours[i])) Tap(ampoule);
      Tap("okButton");
      // After the last colour the card gives way to the next, so the change of index is awaited
      // below instead.
      if (i + 1 < colours.size()) WaitIdle();
    }
    ASSERT_TRUE(Run([&] { return Game()->currentCard() != index; }));
    WaitIdle();
    recorded.push_back(index);
  }
  Tap("BackBtn");  // the in-game home button: back to the menu
  ASSERT_TRUE(Run([&] { return !Host()->loading() && !Host()->content(); }));
  EXPECT_EQ(Game(), nullptr) << "the game object goes with the unload";
  Tap("HomeBtn");
  app.world().StepSeconds(3);

  const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  // Neither the tutorial card nor the skipped one leaves a record, so the counts match only if
  // both stay out.
  ASSERT_EQ(records.size(), recorded.size());
  for (size_t i = 0; i < records.size(); ++i) {
    char id[32];
    // Indices start at 0 and ids at 1: index 6 is "ColorMatchCard07".
    std::snprintf(id, sizeof id, "ColorMatchCard%02d", recorded[i] + 1);
    EXPECT_EQ(records[i].SceneId, id);
    EXPECT_FLOAT_EQ(records[i].Interaction, 1) << "every tap hit an ampoule or a button";
    EXPECT_FLOAT_EQ(records[i].Recognition, 1) << "one wrong mix is within the bonus";
    EXPECT_FLOAT_EQ(records[i].Coordination, 1) << "each card under 25 s";
  }
  std::vector<std::string> events = app_test::AppRun::Events();
  auto count = [&](const std::string& name) {
    return std::count(events.begin(), events.end(), name);
  };
  EXPECT_EQ(count("Minigame01:Play"), 2) << "the play button and the tutorial's Ok";
  // The tutorial completes index 0 once; the reloaded game adds one more if it dealt that card
  // again, making 2.
  EXPECT_EQ(count("Minigame01:CardCompleted:Card01"),
            1 + std::count(recorded.begin(), recorded.end(), 0));
  char skip[48];
  std::snprintf(skip, sizeof skip, "Minigame01:CardSkipped:Card%02d", skipped + 1);
  EXPECT_EQ(count(skip), 1);
  EXPECT_EQ(count("Minigame01:TutorialReplay"), 0);
  EXPECT_EQ(count("Minigame01:Progress:Q1"), 1) << "five cards completed on the reloaded game";
  EXPECT_EQ(count("MainMenu:TapTile:Minigame01"), 2) << "download, then open";
  EXPECT_TRUE(engine::Prefs::HasKey("FirstTimeMinigame01"));
  EXPECT_TRUE(app.RunUntilScene("HomeScreen"));
  std::printf("cards played:");
  for (int i : recorded) std::printf(" %d", i + 1);
  std::printf(" skipped %d\n", skipped + 1);
}

TEST_F(ColourCardPixelTest, ARegionIsHiddenUntilItsColourIsMixedAndShowsInItAfter) {
  ASSERT_TRUE(device);
  // This test does not go through the home-screen tile, so it fetches the sprite package itself
  // before loading the menu scene.
  BundlesManager::Instance().SetBaseUrl("file://" + app_test::DemoContent() + "/");
  test_support::RunToEnd(
      app.world(),
      BundlesManager::DownloadAssetBundleIfNotCached(
          "Minigame01Sprites", app.world().CreateWith<test_support::RoutineRunner>("fetch"),
          std::make_shared<DownloadStatus>()));
  ASSERT_FALSE(BundlesManager::Instance().hasError);
  ASSERT_TRUE(app.world().LoadScene("Minigame01MainMenu"));
  app.Step();
  Tap("PlayBtn");
  WaitIdle();
  ASSERT_TRUE(Game()->tutorial);
  ASSERT_EQ(Game()->current()->Colors, (std::vector<std::string>{"yellow", "orange"}));
  Counts hidden = CountCard();
  EXPECT_EQ(hidden.yellow, 0);
  EXPECT_EQ(hidden.orange, 0);
  EXPECT_GT(hidden.grey, 2000) << "both regions hatched";

  Tap("yellowampoule");
  Tap("okButton");
  WaitIdle();
  Counts half = CountCard();
  EXPECT_GT(half.yellow, 1000) << "the yellow region shows";
  EXPECT_EQ(half.orange, 0) << "the orange one stays hidden";
  // The hidden count was above 2000, so this bound is above 1000; from 5000 grey pixels, fewer
  // than 4000 may remain.
  EXPECT_LT(half.grey, hidden.grey - 1000) << "no longer hatched";
}

}  // namespace
