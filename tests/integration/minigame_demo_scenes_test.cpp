// The slides and galaxy demo scenes played by their own replay scripts, as
// scripts/demo-minigames plays them: the slides end after three presses; the galaxy sees
// one wrong drop, every link of its first constellation dragged, the next constellation,
// and its reset with the skip event of that one; nothing is recorded in the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/input/input_script.h"
#include "engine/math/random.h"
#include "frame/profiles/profile_manager.h"
#include "minigames/galaxy/galaxy_minigame.h"
#include "minigames/slides/tutorial.h"
#include "tests/integration/app_run.h"
#include "tests/integration/minigame_tile.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace {

// Loads a scene and then starts its replay script, giving false if either step fails. The tests
// then step frames until the script stops playing, gathering what happens on the way, because much
// of it is gone by the end. Final checks compare those tallies with the game's state, the recorded
// events and the error log.
bool PlayScript(app_test::AppRun& app, const std::string& scene, const std::string& script) {
  if (!app.world().LoadScene(scene)) return false;
  if (!engine::InputScript::LoadFile(
          (app_test::kRoot / "demo_content/scene_scripts" / script).string()))
    return false;
  return true;
}

TEST(MinigameDemoScenes, TheSlidesEndAfterThreePresses) {
  app_test::AppRun app;
  engine::LogCapture log;
  ASSERT_TRUE(PlayScript(app, "SlidesDemo", "slides_demo.jsonl"));
  app.Step();
  auto* slides = engine::FindObjectOfType<Tutorial>();
  ASSERT_NE(slides, nullptr);
  ASSERT_EQ(slides->tutorialPages.size(), 3u);
  int ended = 0;
  // The listener writes to a local by reference, so it is removed by its id before that local goes
  // out of scope, which happens before the app is destroyed.
  int id = slides->SlidesEnded.Add([&](engine::Object*) { ++ended; });
  ASSERT_TRUE(minigame_test::WaitFor(app, [] { return !engine::InputScript::isPlaying(); }));
  slides->SlidesEnded.Remove(id);
  EXPECT_EQ(ended, 1) << "the fourth press does nothing";
  // Three pages have indexes 0 to 2, so 3 means one past the last page.
  EXPECT_EQ(slides->currentTutorialIndex, 3);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST(MinigameDemoScenes, TheGalaxyIsLinkedDroppedWronglyResetAndRecordsNothing) {
  app_test::AppRun app;
  engine::LogCapture log;
  ProfileManager* profiles = ProfileManager::Instance();
  profiles->Initialize();
  // A selected profile gives the game somewhere to record a play, which makes the empty list
  // checked at the end meaningful.
  profiles->SetSelectedProfile(profiles->GetProfiles()[0]);
  // Seeded before the scene loads, so that the first pick already draws from this sequence; the
  // name check below notices if it changes.
  engine::Random::InitState(4);  // as the demo script runs: "Aquila" first
  ASSERT_TRUE(PlayScript(app, "GalaxyDemo", "galaxy_demo.jsonl"));
  auto* game = engine::FindObjectOfType<GalaxyMinigame>();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(minigame_test::WaitFor(app, [&] { return game->current() != nullptr; }));
  const int first = game->currentIndex();
  const int links = static_cast<int>(game->current()->Links.size());
  EXPECT_EQ(game->current()->Name, "Aquila");
  int mostLinks = 0, second = -1;
  std::set<uint64_t> redMarks;
  // The condition doubles as an observer: WaitFor calls it before each frame, and it turns true
  // only once the script has ended.
  ASSERT_TRUE(minigame_test::WaitFor(app, [&] {
    // Keeps the peak, since the count does not last beyond this constellation. The branch below
    // stores only the first index that differs.
    if (game->currentIndex() == first) mostLinks = std::max(mostLinks, game->drawnLinks());
    else if (second < 0) second = game->currentIndex();
    engine::Stage::Current().ForEachRoot([&](engine::SceneObject& o) {
      if (!o.name.ends_with("Decal(Clone)")) return;
      auto* mark = o.GetComponentInChildren<SpriteStripRenderer>();
      // A mark stays for many frames, so instance ids are collected: one seen in 50 frames still
      // counts once.
      if (mark && mark->tint.r == 1 && mark->tint.g == 0) redMarks.insert(o.GetInstanceID());
    });
    return !engine::InputScript::isPlaying();
  }));
  EXPECT_EQ(mostLinks, links) << "every link of the first constellation drawn";
  EXPECT_EQ(redMarks.size(), 1u) << "one wrong drop";
  EXPECT_NE(second, first) << "the next constellation came after the figure";
  const auto events = app_test::AppRun::Events();
  // Event names count from one and indexes from zero, so index 4 is expected as "Costellation05".
  EXPECT_EQ(std::count(events.begin(), events.end(),
                       "Minigame02:CostellationSkipped:Costellation0" + std::to_string(second + 1)),
            1);
  EXPECT_TRUE(profiles->GetSelectedProfile()->PlayedGames.empty());
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
