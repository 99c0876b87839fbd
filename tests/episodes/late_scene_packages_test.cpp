// Episode 1, scenes 07 to 15 as packaged: each scene's package loads under the episode
// host, plays its replay script to the end, and leaves one record, with no error logged.
#include <cmath>

#include "engine/render/camera.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "scene_engine/scene_manager_base.h"
#include "tests/episodes/episode01_fixture.h"

namespace {

struct PackagedScene {
  int index;  // 0-based in the episode's scene list (scene 04 has two)
  const char* templateName;
  const char* sceneId;
  const char* script;
  bool scored;
  float cameraSize;  // of the main camera while the scene plays (1280 x 800)
};

constexpr float kDefaultSize = 405.9959f;

const PackagedScene kScenes[] = {
    {7, "Scene07", "Episode01Scene07", "scene07.jsonl", true, kDefaultSize},
    {8, "Scene08", "Episode01Scene08", "scene08.jsonl", true, kDefaultSize},
    {9, "Scene09", "Episode01Scene09", "scene09.jsonl", true, InteractiveEpisode01Manager::kZoom169},
    {10, "Scene10", "Episode01Scene10", "scene10.jsonl", true,
     InteractiveEpisode01Manager::kZoom169},
    {11, "Scene11", "Episode01Scene11", "scene11.jsonl", true, kDefaultSize},
    {12, "Scene12", "Episode01Scene12", "scene12.jsonl", true, kDefaultSize},
    {13, "Scene13", "Episode01Scene13", "scene13.jsonl", true, kDefaultSize},
    {14, "Scene14", "Episode01Scene14", "scene14.jsonl", false, kDefaultSize},
    {15, "Scene15", "Episode01Scene15", "scene15.jsonl", false, kDefaultSize},
};

void PrintTo(const PackagedScene& s, std::ostream* os) { *os << s.templateName; }

class LateScenePackagesTest : public Episode01Test,
                              public ::testing::WithParamInterface<PackagedScene> {};

TEST_P(LateScenePackagesTest, PlaysByItsScriptAndRecordsOnce) {
  const PackagedScene& s = GetParam();
  // All of them, so that the hand-over after the record finds the next package.
  std::vector<std::string> templates;
  for (const PackagedScene& each : kScenes) templates.push_back(each.templateName);
  BuildScenes(templates);
  OpenHost();
  StartScene(s.index);
  ASSERT_TRUE(WaitForScene(s.index)) << [&] {
    std::string lines;
    for (const engine::LogLine& line : log.Lines()) lines += line.message + "\n";
    return lines;
  }();
  ASSERT_EQ(Scene()->GetSceneId(), s.sceneId);
  auto* camera = Object("Main Camera")->GetComponent<engine::Camera>();
  EXPECT_FLOAT_EQ(camera->orthographicSize, s.cameraSize);
  ASSERT_TRUE(PlayScript(s.script));
  ASSERT_TRUE(WaitForRecords(1));
  const PlayedGameInfo& r = Records().back();
  EXPECT_EQ(r.SceneId, s.sceneId);
  EXPECT_EQ(r.Skipped, !s.scored);
  for (float score : {r.Interaction, r.Recognition, r.Coordination}) {
    EXPECT_TRUE(std::isfinite(score));
    EXPECT_GE(score, 0);
    EXPECT_LE(score, 1);
  }
  for (const engine::LogLine& line : log.Lines())
    EXPECT_NE(line.type, engine::LogType::Error) << line.message;
}

INSTANTIATE_TEST_SUITE_P(Episode01, LateScenePackagesTest, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.templateName); });

}  // namespace
