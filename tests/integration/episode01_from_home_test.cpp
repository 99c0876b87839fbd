// Episode 1 as a child reaches it: the home screen, the episode's tile (its package
// downloads), a second tap opens the host menu, Play. The first scene played by its replay
// script and recorded; in the second, the back key's end popup takes every tap until it
// is closed; previous records the scene as skipped and goes back; the popup's Home leaves
// for the home screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/input/input_script.h"
#include "frame/profiles/profile_manager.h"
#include "scene_engine/host/base_scene_manager.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "scene_engine/scene_manager_base.h"
#include "tests/integration/app_run.h"
#include "tests/integration/minigame_tile.h"
#include "toolkit/widgets/ui_window.h"

namespace {

using minigame_test::WaitFor;

class Episode01FromHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    minigame_test::SelectFirstProfileAgedThree();
  }
  static InteractiveEpisode01Manager* Host() {
    return engine::FindObjectOfType<InteractiveEpisode01Manager>();
  }
  // The host shows scene `index` and its scene manager has started.
  bool WaitForScene(int index, const std::string& sceneId) {
    return WaitFor(app, [&] {
      InteractiveEpisode01Manager* host = Host();
      SceneManagerBase* scene = SceneManagerBase::CurrentSceneManager();
      return host && !host->loading() && host->content() && host->sceneIndex() == index &&
             scene && scene->GetSceneId() == sceneId;
    });
  }
  bool EndPopupOpen() {
    InteractiveEpisode01Manager* host = Host();
    NextEpisodePopupBase* popup = host ? host->nextEpisodePanel.get() : nullptr;
    return popup && popup->IsOpened();
  }
  const std::vector<PlayedGameInfo>& Records() {
    return ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  }

  app_test::AppRun app;
};

TEST_F(Episode01FromHomeTest, TheTileOpensTheHostAndItsScenesPlayUntilHome) {
  minigame_test::OpenFromHome(app, "InteractiveEpisode01", {"InteractiveEpisode01Package"},
                              "InteractiveEpisode01MainMenu");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(engine::InputScript::TapAt("PlayBtn"));
  ASSERT_TRUE(WaitForScene(0, "Episode01Scene01"));

  // The first scene's package comes from the content server on its own; its script plays it.
  ASSERT_TRUE(engine::InputScript::LoadFile(std::string(ZIBBO_SOURCE_ROOT) +
                                            "/demo_content/scene_scripts/episode01/scene01.jsonl"));
  ASSERT_TRUE(WaitFor(app, [] { return !engine::InputScript::isPlaying(); }));
  ASSERT_TRUE(WaitFor(app, [&] { return Records().size() == 1; }));
  EXPECT_EQ(Records()[0].SceneId, "Episode01Scene01");
  EXPECT_FALSE(Records()[0].Skipped);
  ASSERT_TRUE(WaitForScene(1, "Episode01Scene02"));

  // The back key opens the end popup over the scene: taps on a stain and on the floor
  // count neither as hits nor as misses; its close button lets the scene go on.
  app.Step(30);
  engine::InputScript::KeyPress(engine::KeyCode::Escape);
  ASSERT_TRUE(WaitFor(app, [&] { return EndPopupOpen(); }, 10));
  app.Step(30);
  ASSERT_TRUE(engine::InputScript::TapAt("stainsorangefloor"));
  app.Step(3);
  engine::InputScript::Tap(engine::Vector2(400, 560));
  app.Step(3);
  SceneManagerBase* scene = SceneManagerBase::CurrentSceneManager();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->goodTaps(), 0);
  EXPECT_EQ(scene->missedTaps(), 0);
  ASSERT_TRUE(engine::InputScript::TapAt("CloseBtn"));
  ASSERT_TRUE(WaitFor(app, [&] { return !EndPopupOpen() && !UIWindow::IsWindowOpen(); }, 10));
  app.Step(10);
  EXPECT_FALSE(Host()->loading());
  EXPECT_EQ(Host()->sceneIndex(), 1);
  EXPECT_EQ(Records().size(), 1u);

  // Previous: the scene left early is recorded as skipped and the first scene comes back.
  ASSERT_TRUE(engine::InputScript::TapAt("PrevBtn"));
  ASSERT_TRUE(WaitFor(app, [&] { return Host()->loading(); }, 10));
  ASSERT_TRUE(WaitForScene(0, "Episode01Scene01"));
  ASSERT_EQ(Records().size(), 2u);
  EXPECT_EQ(Records()[1].SceneId, "Episode01Scene02");
  EXPECT_TRUE(Records()[1].Skipped);

  // The back key again, and the popup's Home: the leaves, then the home screen.
  app.Step(30);
  engine::InputScript::KeyPress(engine::KeyCode::Escape);
  ASSERT_TRUE(WaitFor(app, [&] { return EndPopupOpen(); }, 10));
  app.Step(30);
  ASSERT_TRUE(engine::InputScript::TapAt("HomeBtn"));
  ASSERT_TRUE(WaitFor(app, [&] { return app.scene() == "HomeScreen"; }));
  EXPECT_EQ(Records().size(), 2u);

  const std::vector<std::string> events = app_test::AppRun::Events();
  for (const char* name : {"MainMenu:TapTile:InteractiveEpisode01", "InteractiveEpisode01:Play",
                           "InteractiveEpisode01:Complete:Scene01"})
    EXPECT_NE(std::find(events.begin(), events.end(), name), events.end()) << name;
}

}  // namespace
