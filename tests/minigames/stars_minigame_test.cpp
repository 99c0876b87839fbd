// The constellation game against constellation packages in a content folder: the intro
// skipped by the next button, a constellation played by a star oracle (a decoy tapped
// twice, a lit star tapped), its record, change and replay, the tutorial's decoys, the
// host's counter, and a package that cannot be loaded.
#include "minigames/constellation/stars_minigame.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/register_types.h"
#include "content/bundles_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "engine/platform/analytics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/files.h"
#include "engine/ui/button.h"
#include "frame/plugin/file_system_plugin.h"
#include "minigames/constellation/constellation.h"
#include "minigames/constellation/minigame02_manager.h"
#include "tests/scene_engine/scene_fixture.h"
#include "tests/support/zip_builder.h"

namespace {

using engine::SceneObject;

// The number is pasted after a fixed zero, so n has to stay between 1 and 9: 4 gives Item04, while
// 10 would give Item010 and match no two-digit name.
std::string Key(int n) {
  return "Minigame02Package/Minigame02_Item0" + std::to_string(n);
}

// A row of stars (three unless asked otherwise), each joined to the next.
std::string Package(int n, int count = 3) {
  // Both arrays are made explicitly because a default json value is null. With a count of 0 the
  // children are then an empty list, which is how item 4 gets a constellation without stars.
  nlohmann::json stars = nlohmann::json::array();
  for (int i = 1; i <= count; ++i) {
    // Each link is written from both ends: with three stars S1 names S2, S2 names S1 and S3, and
    // S3 names S2. End stars have one neighbour, so no link points at an S0 or past the last star.
    nlohmann::json links = nlohmann::json::array();
    if (i > 1) links.push_back({{"ref", "S" + std::to_string(i - 1)}, {"component", "Star"}});
    if (i < count) links.push_back({{"ref", "S" + std::to_string(i + 1)}, {"component", "Star"}});
    // The stars stand 200 apart, at x = -100, 100 and 300 for three, and their colliders are 80
    // wide. They never overlap, so a tap on one star's centre cannot hit its neighbour.
    stars.push_back({{"name", "S" + std::to_string(i)},
                     {"transform", {{"position", {-300 + 200 * i, 0, 0}}}},
                     {"components",
                      {{{"type", "SpriteRenderer"}},
                       {{"type", "BoxCollider2D"}, {"size", {80, 80}}},
                       {{"type", "Animator"}},
                       {{"type", "Star"}, {"connectedStars", links}}}}});
  }
  // The name "Line" under connectionTemplate has to match the asset name in the manifest below,
  // just as the manifest paths have to match the names of the zip entries.
  nlohmann::json constellation = {{"name", "Item0" + std::to_string(n)},
                                  {"components",
                                   {{{"type", "Constellation"},
                                     {"constellationName", "Row " + std::to_string(n)},
                                     {"connectionTemplate", {{"asset", "Line"}}}}}},
                                  {"children", stars}};
  nlohmann::json line = {
      {"name", "Line"},
      {"components", {{{"type", "SpriteRenderer"}}, {{"type", "StretchToPositions"}}}}};
  nlohmann::json manifest = {
      {"assets",
       {{{"name", "Item0" + std::to_string(n)}, {"type", "Template"}, {"path", "c.json"}},
        {{"name", "Line"}, {"type", "Template"}, {"path", "line.json"}}}}};
  auto bytes = test_support::MakeZip({{"manifest.json", manifest.dump()},
                                      {"c.json", constellation.dump()},
                                      {"line.json", line.dump()}});
  // Built from the iterator pair because zip data holds zero bytes, at which a construction from a
  // C string would stop.
  return std::string(bytes.begin(), bytes.end());
}

// Serves packages from a folder inside the test world, so downloads run through file URLs without
// a network. A test builds a game with Game, passes the intro with SkipIntro, then asks Target for
// a star and taps it with TapStar.
class StarsGameTest : public scene_test::SceneFixture {
 protected:
  void SetUp() override {
    // The type registry is global to the process while SetUp runs for each test, so the static
    // initialiser registers the types the first time only.
    static bool done = [] {
      RegisterAllTypes(engine::TypeRegistry::Global());
      return true;
    }();
    (void)done;
    engine::Analytics::ResetForTests();
    // A fixed seed makes the random choices repeat from run to run. The tests still read the
    // chosen index from the game instead of assuming it.
    engine::Random::InitState(3);
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
    BundlesManager::ResetForTests();
    served = world.dataDir() + "/server";
    std::string catalogue;
    // All four items are listed, item 3 included, so its failure comes from the absent file and
    // not from an unknown key.
    for (int n = 1; n <= 4; ++n) catalogue += Key(n) + " item" + std::to_string(n) + ".unity3d 1\n";
    for (int n = 1; n <= 2; ++n) Publish("item" + std::to_string(n) + ".unity3d", Package(n));
    Publish("item4.unity3d", Package(4, 0));  // item 3 is never published
    Publish("BundlesVersions.txt", catalogue);
    BundlesManager::Instance().SetBaseUrl("file://" + served + "/");
    // Two shapes are the least that allow a decoy: one is the sprite to find, the other is not.
    for (int i = 0; i < 2; ++i) {
      shapes.push_back(std::make_shared<engine::Sprite>());
      shapes.back()->name = "shape" + std::to_string(i);
    }
  }
  // Both resets clear static state that would reach the next test. The host callbacks may also
  // hold references to locals of a test that a failed assertion ended early.
  void TearDown() override {
    BundlesManager::ResetForTests();
    HostLinks::ResetForTests();
  }
  // A failed assertion here leaves Publish only and SetUp carries on, but gtest then does not run
  // the test body.
  void Publish(const std::string& name, const std::string& content) {
    ASSERT_TRUE(engine::Files::WriteText(served + "/" + name, content));
  }

  // The root is inactive while the component is added and its fields are filled, so activation
  // finds the sprites, keys and buttons in place. The caller gets a borrowed pointer; the scene
  // object owns the game.
  StarsMinigame* Game(bool tutorial, std::vector<std::string> keys) {
    SceneObject* root = world.Create("StarsGame");
    root->SetActive(false);
    auto* game = root->AddComponent<StarsMinigame>();
    game->starSprites = shapes;
    game->tutorial = tutorial;
    game->constellationsBundleNames = std::move(keys);
    game->OnConstellationPlayed = [this] { ++played; };
    SceneObject* n = world.Create("Next");
    next = n->AddComponent<engine::ui::Button>();
    game->SetNextBtn(next);
    auto make = [&](const char* name) {
      return world.Create(name, &root->transform())->AddComponent<engine::ui::Button>();
    };
    game->replayButton = make("Replay");
    game->changeConstellationBtn = make("Change");
    root->SetActive(true);
    world.Step();
    return game;
  }
  // Past the intro (the next button) to the first blinking stars.
  void SkipIntro(StarsMinigame* game) {
    world.StepSeconds(1);
    next->Press();
    WaitForBlink(game);
  }
  // The order of the conditions matters: current() may be null and the visible list empty before
  // front() is read. Testing changing() keeps the outgoing constellation from being taken for the
  // new one.
  void WaitForBlink(StarsMinigame* game) {
    ASSERT_TRUE(world.RunUntil(
        [&] {
          // Each poll also takes at least a millisecond of real time, since simulated frames alone
          // can run through much faster than the wall clock.
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return game->current() && !game->changing() && !game->current()->VisibleStars().empty() &&
                 game->current()->VisibleStars().front()->sprite();
        },
        3000));
    world.StepSeconds(1.1);  // the rest before the first pair
  }
  // Returns the first visible star that shows the wanted sprite, or with false the first that does
  // not, and null when there is none. The answer holds for this moment only, so ask again after a
  // tap.
  Star* Target(StarsMinigame* game, bool wanted = true) {
    Constellation* c = game->current();
    for (const auto& s : c->VisibleStars())
      if ((s->sprite() == c->CurrentStarSprite()) == wanted) return s.get();
    return nullptr;
  }
  void TapStar(Star* star) {
    engine::Vector3 p = star->transform().position();
    Tap(p.x, p.y);
  }

  std::string served;
  std::vector<std::shared_ptr<engine::Sprite>> shapes;
  engine::ui::Button* next = nullptr;
  // Raised by the game's callback, so it counts new constellations; a replay must leave it alone.
  int played = 0;
};

TEST_F(StarsGameTest, TheOracleLightsAConstellationThatIsRecordedThenChangedAndReplayed) {
  StarsMinigame* game = Game(false, {Key(1), Key(2)});
  world.StepSeconds(2);
  EXPECT_EQ(game->current(), nullptr) << "the intro plays";
  Tap(0, 0);  // during the intro: the indicator only
  EXPECT_EQ(game->missedTaps(), 0);
  SkipIntro(game);
  EXPECT_EQ(played, 1);
  // The index counts from 0 and the keys from 1, hence first + 1 in the checks below.
  int first = game->constellationIndex();

  Star* decoy = Target(game, false);
  ASSERT_NE(decoy, nullptr);
  TapStar(decoy);
  TapStar(decoy);  // again within 0.6 s: a missed tap
  EXPECT_EQ(game->wrongStars(), 1);
  EXPECT_EQ(game->missedTaps(), 1);
  Star* lit = nullptr;
  // The target is looked up anew in each round because the stars on show change as the row is lit.
  // The 1.2 s wait gives the next ones time to appear.
  for (int i = 0; i < 3; ++i) {
    Star* target = Target(game);
    ASSERT_NE(target, nullptr) << i;
    TapStar(target);
    lit = target;
    world.StepSeconds(1.2);
  }
  EXPECT_EQ(game->goodStars(), 3);
  ASSERT_EQ(Records().size(), 1u);
  char id[40];
  std::snprintf(id, sizeof id, "StarGameConstellation%02d", first + 1);
  EXPECT_EQ(Records()[0].SceneId, id);
  // The good taps are the three lit stars and the first decoy tap, the missed one is the repeated
  // decoy tap: 4 / (4 + 1) = 0.8. Recognition sets 3 right stars against 1 wrong one: 3 / (3 + 1)
  // = 0.75.
  EXPECT_FLOAT_EQ(Records()[0].Interaction, 4.0f / 5);  // 4 good taps, 1 missed, no bonus
  EXPECT_FLOAT_EQ(Records()[0].Recognition, 3.0f / 4);
  EXPECT_FLOAT_EQ(Records()[0].Coordination, 1);
  // Three stars in a row carry four link entries, yet each neighbouring pair gets a single line.
  EXPECT_EQ(game->current()->LineCount(), 2);
  (void)lit;

  world.StepSeconds(9);  // the completion
  game->changeConstellationBtn->Press();
  // The change must be seen to begin first. Otherwise the wait below could be satisfied by the
  // constellation still on screen.
  EXPECT_TRUE(world.RunUntil([&] { return game->changing(); }, 100));
  WaitForBlink(game);
  EXPECT_EQ(played, 2);
  EXPECT_NE(game->constellationIndex(), first);
  EXPECT_EQ(BundlesManager::Instance().GetAssetBundle(Key(first + 1)), nullptr)
      << "the previous package is unloaded";
  int second = game->constellationIndex();
  game->replayButton->Press();
  WaitForBlink(game);
  EXPECT_EQ(game->constellationIndex(), second);
  EXPECT_EQ(played, 2) << "a replay is not a new constellation";
  EXPECT_EQ(game->current()->TodoStars().size(), 3u);
}

TEST_F(StarsGameTest, InTheTutorialADecoyTapIsAMissedTap) {
  StarsMinigame* game = Game(true, {Key(1)});
  SkipIntro(game);
  // Outside the tutorial the same tap raises wrongStars and counts as a good tap; here it may
  // raise missedTaps alone.
  TapStar(Target(game, false));
  EXPECT_EQ(game->wrongStars(), 0);
  EXPECT_EQ(game->goodTaps(), 0);
  EXPECT_EQ(game->missedTaps(), 1);
}

// A package that cannot be loaded, and one whose constellation has no star to find (it
// could never be completed): both show the error, clear that key's cache and go home.
TEST_F(StarsGameTest, AnUnusablePackageShowsTheErrorClearsItsCacheAndGoesHome) {
  for (int n : {3, 4}) {
    SCOPED_TRACE(n);
    log.Clear();
    std::string folder = *BundlesManager::PackageFolder(Key(n));
    // Gives item 3 a cache folder to be cleared, as nothing can be downloaded for it.
    if (n == 3) ASSERT_TRUE(engine::Files::WriteText(folder + "/info.txt", "1"));  // no file
    std::vector<std::string> shown;
    bool open = false;
    // The local flag stands for the panel: showing sets it, and the test closes the panel by
    // clearing it. Both callbacks refer to locals of this pass, so they are reset before the pass
    // ends.
    HostLinks::showErrorPanel = [&](const std::string& key) {
      shown.push_back(key);
      open = true;
    };
    HostLinks::isErrorPanelOpen = [&] { return open; };
    StarsMinigame* game = Game(false, {Key(n)});
    engine::Ref<StarsMinigame> alive(game);
    world.StepSeconds(1);
    next->Press();
    ASSERT_TRUE(world.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return !shown.empty();
        },
        2000));
    EXPECT_EQ(shown, std::vector<std::string>{"ErrorMessage"});
    world.StepSeconds(1);
    EXPECT_TRUE(engine::Files::Exists(folder)) << "waits for the panel";
    open = false;
    ASSERT_TRUE(world.RunUntil([&] { return !engine::Files::Exists(folder); }, 200));
    world.Step(3);
    EXPECT_TRUE(log.Contains("Scene 'HomeScreen'"));
    ASSERT_TRUE(alive);
    EXPECT_EQ(game->current(), nullptr);
    if (n == 4) EXPECT_TRUE(log.Contains("without a star to find"));
    // The game outlives the move to the home scene, so it is removed here to keep it out of the
    // next pass.
    if (alive) engine::DestroyImmediate(&alive->sceneObject());
    HostLinks::ResetForTests();
  }
}

TEST_F(StarsGameTest, TheHostNamesFortyPackagesArmsThePopupAtThirteenAndUnloadsAfterForty) {
  auto* host = world.CreateWith<Minigame02Manager>("Host");
  host->tmpCurrentConfiguration.sceneName = "Minigame02";
  world.Step();
  StarsMinigame* game = Game(false, {});
  // The using declarations make inherited members nameable from the test. The pointers formed from
  // them still have the type of a Minigame02Manager member, which is why they apply to the plain
  // host.
  struct Access : Minigame02Manager {
    using Minigame02Manager::SetupMinigame;
    using Minigame02Manager::shouldShowNextEpisodePopup;
  };
  // Through member pointers: the host is not an Access object.
  auto setup = &Access::SetupMinigame;
  auto popupFlag = &Access::shouldShowNextEpisodePopup;
  (host->*setup)(game->sceneObject(), true);
  ASSERT_EQ(host->constellationNames.size(), 40u);
  EXPECT_EQ(host->constellationNames[0], "Minigame02Package/Minigame02_Item01");
  EXPECT_EQ(host->constellationNames[39], "Minigame02Package/Minigame02_Item40");
  EXPECT_EQ(game->constellationsBundleNames.size(), 40u);
  EXPECT_TRUE(game->tutorial);
  // Calling the hook directly advances the host's count without playing. 12 calls leave the flag
  // down and the 13th raises it; the loop from 13 to 39 adds 27 to reach 40, and one more starts
  // the unloading.
  for (int i = 0; i < 12; ++i) game->OnConstellationPlayed();
  EXPECT_FALSE(host->*popupFlag);
  game->OnConstellationPlayed();
  EXPECT_TRUE(host->*popupFlag);
  for (int i = 13; i < 40; ++i) game->OnConstellationPlayed();
  world.Step();
  EXPECT_FALSE(host->loading());
  game->OnConstellationPlayed();
  world.Step();
  EXPECT_TRUE(host->loading()) << "the 41st unloads";
}

}  // namespace
