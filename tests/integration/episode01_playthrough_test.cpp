// Episode 1 played from its host menu, scene by scene, through each scene's replay script
// (demo_content/scene_scripts/episode01/): after each scene one new record, the "Complete"
// event, the old scene destroyed and its package unloaded, and no error logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/bundles_manager.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/input/input_script.h"
#include "engine/render/camera.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "scene_engine/scene_manager_base.h"
#include "toolkit/widgets/ui_window.h"
#include "tests/episodes/episode01_fixture.h"

namespace {

struct SceneStep {
  const char* templateName;  // also the package key's last part
  const char* sceneId;
  const char* script;        // below demo_content/scene_scripts/episode01/
  bool scored;
};

// In play order. A scene is added here once its package and script exist.
const SceneStep kSteps[] = {
    {"Scene01", "Episode01Scene01", "scene01.jsonl", true},
    {"Scene02", "Episode01Scene02", "scene02.jsonl", true},
    {"Scene03", "Episode01Scene03", "scene03.jsonl", true},
    {"Scene04P1", "Episode01Scene04P1", "scene04p1.jsonl", true},
    {"Scene04P2", "Episode01Scene04P2", "scene04p2.jsonl", true},
    {"Scene05", "Episode01Scene05", "scene05.jsonl", true},
    {"Scene06", "Episode01Scene06", "scene06.jsonl", true},
    {"Scene07", "Episode01Scene07", "scene07.jsonl", true},
    {"Scene08", "Episode01Scene08", "scene08.jsonl", true},
    {"Scene09", "Episode01Scene09", "scene09.jsonl", true},
    {"Scene10", "Episode01Scene10", "scene10.jsonl", true},
    {"Scene11", "Episode01Scene11", "scene11.jsonl", true},
    {"Scene12", "Episode01Scene12", "scene12.jsonl", true},
    {"Scene13", "Episode01Scene13", "scene13.jsonl", true},
    {"Scene14", "Episode01Scene14", "scene14.jsonl", false},
    {"Scene15", "Episode01Scene15", "scene15.jsonl", false},
};

class Episode01PlaythroughTest : public Episode01Test {};

TEST_F(Episode01PlaythroughTest, EachSceneRecordsAndHandsOverToTheNext) {
  std::vector<std::string> templates;
  for (const SceneStep& step : kSteps) templates.push_back(step.templateName);
  BuildScenes(templates);
  OpenHost();
  ASSERT_TRUE(engine::InputScript::TapAt("PlayBtn"));

  const int count = static_cast<int>(std::size(kSteps));
  for (int i = 0; i < count; ++i) {
    const SceneStep& step = kSteps[i];
    SCOPED_TRACE(step.templateName);
    ASSERT_TRUE(WaitForScene(i));
    engine::Ref<engine::SceneObject> content(Host()->content());
    ASSERT_EQ(Scene()->GetSceneId(), step.sceneId);
    // The two wide-room scenes (indices 9 and 10) show the zoomed camera, the rest the
    // default size of the 1280 x 800 screen.
    EXPECT_FLOAT_EQ(Object("Main Camera")->GetComponent<engine::Camera>()->orthographicSize,
                    i == 9 || i == 10 ? InteractiveEpisode01Manager::kZoom169 : 405.9959f);
    const size_t before = Records().size();
    ASSERT_TRUE(PlayScript(step.script));
    ASSERT_TRUE(WaitForRecords(before + 1));
    EXPECT_EQ(Records().size(), before + 1);
    const PlayedGameInfo& r = Records().back();
    EXPECT_EQ(r.SceneId, step.sceneId);
    EXPECT_EQ(r.Skipped, !step.scored);
    // Nothing went wrong in the scene nor in the hand-over that brought it in.
    for (const engine::LogLine& line : log.Lines())
      EXPECT_NE(line.type, engine::LogType::Error) << line.message;
    for (float score : {r.Interaction, r.Recognition, r.Coordination}) {
      EXPECT_TRUE(std::isfinite(score));
      EXPECT_GE(score, 0);
      EXPECT_LE(score, 1);
    }
    if (std::string(step.templateName) == "Scene01") {
      // The swipe: 21 good gestures, 1 main, misses free under the minimum rule; the scene
      // ends about 18.5 s after its start, of 10..35 s at age 3.
      EXPECT_FLOAT_EQ(r.Interaction, 1);
      EXPECT_NEAR(r.Recognition, 1.0f / 21, 1e-6);
      EXPECT_NEAR(r.Coordination, 1 - (18.5f - 10) / 25, 0.005);
    }
    if (std::string(step.templateName) == "Scene03") {
      // Two taps, both main; well inside the 10 s of full coordination.
      EXPECT_FLOAT_EQ(r.Interaction, 1);
      EXPECT_FLOAT_EQ(r.Recognition, 1);
      EXPECT_FLOAT_EQ(r.Coordination, 1);
    }
    const std::string complete =
        std::string("InteractiveEpisode01:Complete:Scene") + (i < 9 ? "0" : "") +
        std::to_string(i + 1);
    const auto events = EventNames();
    EXPECT_NE(std::find(events.begin(), events.end(), complete), events.end()) << complete;
    // The hand-over: the leaves cover the screen, then the scene goes and its package
    // is unloaded before the next one loads.
    const std::string key = std::string(kPackagePrefix) + step.templateName;
    // The last scene ends on the next-episode popup, checked below.
    if (i == 15) continue;
    ASSERT_TRUE(world.RunUntil([&] { return !content; }, 200));
    const auto& packages = BundlesManager::Instance().assetBundles;
    ASSERT_TRUE(packages.count(key));
    EXPECT_FALSE(packages.at(key).isDownloaded);
    EXPECT_EQ(packages.at(key).assetBundle, nullptr);
  }
  // Until every scene is listed above, the load of the first missing one fails (and
  // logs); the end of the episode is checked once the list is whole.
  if (count < 16) return;
  // The episode ends on the next-episode popup; its Home leaves for the home screen.
  ASSERT_TRUE(world.RunUntil([&] { return UIWindow::IsWindowOpen(); }, 1200));
  world.Step(30);
  const size_t episodeLines = log.Lines().size();
  ASSERT_TRUE(engine::InputScript::TapAt("HomeBtn"));
  ASSERT_TRUE(world.RunUntil(
      [&] { return world.stage().activeScene().name == "HomeScreen"; }, 600));
  // The episode itself logged no error (the home screen's own content is not served here).
  const std::vector<engine::LogLine> lines = log.Lines();
  for (size_t i = 0; i < episodeLines && i < lines.size(); ++i)
    EXPECT_NE(lines[i].type, engine::LogType::Error) << lines[i].message;
}

}  // namespace
