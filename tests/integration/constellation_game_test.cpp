// The constellation game opened from its home-screen tile (its packages downloaded on the
// way, each constellation's own package fetched when it is played): the next button skips
// the intro, the tutorial constellation by a star oracle (its decoy tapped: a miss), the
// popup's Ok, a second constellation, replay and change; the records. And a constellation
// package that cannot load: the error panel, that key's cache cleared, the home screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/bundles_data_manager.h"
#include "content/bundles_manager.h"
#include "content/connection_info.h"
#include "engine/core/stage.h"
#include "engine/render/camera.h"
#include "engine/math/random.h"
#include "engine/storage/files.h"
#include "frame/plugin/file_system_plugin.h"
#include "minigames/constellation/constellation.h"
#include "minigames/constellation/stars_minigame.h"
#include "minigames/host/minigame_end_tutorial_popup.h"
#include "minigames/host/minigame_manager.h"
#include "frame/error_panel/error_panel_manager.h"
#include "tests/integration/app_run.h"
#include "tests/integration/minigame_tile.h"

namespace {

std::string Key(int n) {
  return "Minigame02Package/Minigame02_Item" + std::string(n < 10 ? "0" : "") + std::to_string(n);
}

namespace fs = std::filesystem;

class ConstellationGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    minigame_test::SelectFirstProfileAgedThree();
    engine::Random::InitState(4);
  }
  void TearDown() override {
    if (!served.empty()) fs::remove_all(served);
  }
  // A copy of the demo content whose constellation packages are all gone, and the app
  // pointed at it.
  void ServeWithoutConstellations() {
    served = (fs::temp_directory_path() / ("zibbo-stars-" + std::to_string(getpid()))).string();
    fs::remove_all(served);
    fs::copy(app_test::DemoContent(), served, fs::copy_options::recursive);
    for (int n = 1; n <= 40; ++n) fs::remove(served + "/" + Key(n) + ".bundle");
    ConnectionInfo::SetContentUrl("file://" + served + "/", false);
  }
  void Open() {
    const std::vector<std::string>* keys = BundlesDataManager::GetSceneBundleKeys("Minigame02");
    ASSERT_NE(keys, nullptr);
    minigame_test::OpenFromHome(app, "Minigame02", *keys, "Minigame02MainMenu");
  }
  bool Run(const std::function<bool()>& until, double seconds = 60) {
    return minigame_test::WaitFor(app, until, seconds);
  }
  StarsMinigame* Game() { return engine::FindObjectOfType<StarsMinigame>(); }
  void TapWorld(engine::Vector3 p) {
    engine::InputScript::Tap(engine::Vector2(p.x + 640, p.y + 400));
    app.Step(4);
  }
  void Tap(const std::string& name) {
    ASSERT_TRUE(engine::InputScript::TapAt(name)) << name;
    app.Step(4);
  }
  // Past the intro (the next button) to the first blinking pair.
  void SkipIntroToPair() {
    ASSERT_TRUE(Run([&] { return Game() != nullptr; }));
    app.world().StepSeconds(1);
    Tap("NextBtn");
    WaitForPair();
  }
  void WaitForPair() {
    ASSERT_TRUE(Run([&] {
      Constellation* c = Game() ? Game()->current() : nullptr;
      return c && !Game()->changing() && !c->VisibleStars().empty() &&
             c->VisibleStars().front()->sprite() && c->CurrentStarSprite();
    }));
  }
  Star* Visible(bool target) {
    Constellation* c = Game()->current();
    for (const auto& s : c->VisibleStars())
      if ((s->sprite() == c->CurrentStarSprite()) == target) return s.get();
    return nullptr;
  }
  // The star oracle: taps the star with the radar's shape until the sky is complete.
  void LightAll() {
    while (Game()->current()->CurrentStarSprite()) {
      WaitForPair();
      Star* target = Visible(true);
      ASSERT_NE(target, nullptr);
      TapWorld(target->transform().position());
      app.world().StepSeconds(0.2);
      if (!Game()->current()->CurrentStarSprite()) break;
      app.world().StepSeconds(1.1);
    }
  }

  app_test::AppRun app;
  std::string served;
};

TEST_F(ConstellationGameTest, FromItsTileTutorialThenASecondConstellationReplayAndChange) {
  Open();
  if (HasFatalFailure()) return;
  Tap("PlayBtn");
  SkipIntroToPair();
  ASSERT_TRUE(Game()->tutorial);
  int first = Game()->constellationIndex();
  EXPECT_TRUE(minigame_test::Cached(Key(first + 1))) << "fetched when played";
  Star* decoy = Visible(false);
  ASSERT_NE(decoy, nullptr);
  TapWorld(decoy->transform().position());
  EXPECT_EQ(Game()->missedTaps(), 1) << "a decoy in the tutorial is a miss";
  // Its marker lies inside the camera's view, where it can be seen.
  engine::SceneObject* mark = engine::SceneObject::Find("MissTap(Clone)");
  ASSERT_NE(mark, nullptr);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const float depth = mark->transform().position().z - camera->transform().position().z;
  EXPECT_GT(depth, camera->nearClipPlane);
  EXPECT_LT(depth, camera->farClipPlane);
  EXPECT_EQ(Game()->wrongStars(), 0);
  LightAll();
  auto* popup = engine::FindObjectOfType<MinigameEndTutorialPopup>(true);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Run([&] { return popup->IsOpened(); }));
  app.Step(30);
  Tap("Ok");
  // The host reloads a new game object, without the tutorial.
  ASSERT_TRUE(Run([&] {
    MinigameManager* host = engine::FindObjectOfType<MinigameManager>();
    return host && !host->loading() && Game() && !Game()->tutorial;
  }));
  SkipIntroToPair();
  int second = Game()->constellationIndex();
  EXPECT_NE(second, first);
  LightAll();
  app.world().StepSeconds(9.5);  // the completion and its happy clip
  Tap("ReplayBtn");
  WaitForPair();
  EXPECT_EQ(Game()->constellationIndex(), second);
  Tap("ChangeBtn");
  ASSERT_TRUE(Run([&] { return Game()->changing(); }, 10));
  WaitForPair();
  EXPECT_NE(Game()->constellationIndex(), second);

  const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  ASSERT_EQ(records.size(), 2u);
  char id[40];
  std::snprintf(id, sizeof id, "StarGameConstellation%02d", first + 1);
  EXPECT_EQ(records[0].SceneId, id);
  EXPECT_LT(records[0].Interaction, 1) << "the decoy's miss costs in the tutorial";
  std::snprintf(id, sizeof id, "StarGameConstellation%02d", second + 1);
  EXPECT_EQ(records[1].SceneId, id);
  EXPECT_FLOAT_EQ(records[1].Interaction, 1);
  EXPECT_FLOAT_EQ(records[1].Recognition, 1);
}

TEST_F(ConstellationGameTest, AConstellationThatCannotLoadClearsItsCacheAndGoesHome) {
  ServeWithoutConstellations();
  Open();
  if (HasFatalFailure()) return;
  Tap("PlayBtn");
  ASSERT_TRUE(Run([&] { return Game() != nullptr; }));
  app.world().StepSeconds(1);
  Tap("NextBtn");
  ErrorPanelManager* panel = ErrorPanelManager::Instance();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Run([&] { return panel->IsOpened(); }));
  EXPECT_EQ(panel->errorPanelWindow->errorMessageResourceKey, "ErrorMessage");
  // What a failed fetch may leave behind in that key's folder goes with the cache.
  std::string key = Key(Game()->constellationIndex() + 1);
  ASSERT_TRUE(engine::Files::WriteText(*BundlesManager::PackageFolder(key) + "/info.txt", "1"));
  app.Step(30);
  Tap("Ok");
  EXPECT_TRUE(Run([&] { return app.scene() == "HomeScreen"; }));
  EXPECT_FALSE(engine::Files::Exists(*BundlesManager::PackageFolder(key)));
  EXPECT_TRUE(minigame_test::Cached("Minigame02Package")) << "the tile's own packages stay";
}

}  // namespace
