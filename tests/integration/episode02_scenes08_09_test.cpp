// Episode 2's last two scenes from the host menu, with an episode configuration that holds
// only them: Play, the mushroom stages dragged in turn, the three-wheeler's taps and pieces.
// Both are recorded as scored, the clips play in their order up to the final exit, and the
// episode ends back on the host's menu. The replay fragment plays the same road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "demo_content/builder/content_builder.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_script.h"
#include "engine/storage/files.h"
#include "engine/time/time.h"
#include "frame/profiles/profile_manager.h"
#include "tests/integration/episode02_host.h"

namespace {

using engine::InputScript;
using engine::SceneObject;

// The host takes a scene's template by its place in the episode (the first place plays
// "Ep02_Scene01"), so the package served here holds the last two scenes in the first two
// places; the clip archive holds their folders only.
bool ServeLastScenes(const std::string& served) {
  auto scenes = ep02_test::Recipe("InteractiveEpisode02Package");
  auto clips = ep02_test::Recipe(ep02_test::kClipsLd);
  if (!scenes || !clips || !clips->clips) return false;
  std::vector<demo_content::AssetRecipe> kept;
  for (demo_content::AssetRecipe& asset : scenes->assets) {
    if (asset.type == "Template") {
      if (asset.name == "Ep02_Scene08")
        asset.name = "Ep02_Scene01";
      else if (asset.name == "Ep02_Scene09")
        asset.name = "Ep02_Scene02";
      else
        continue;
    }
    kept.push_back(asset);
  }
  scenes->assets = kept;
  auto& list = clips->clips->clips;
  std::erase_if(list, [](const demo_content::ArchiveClip& c) {
    return c.folder != "sc_08" && c.folder != "sc_09";
  });
  using demo_content::ContentBuilder;
  return ContentBuilder::BuildPackage(*scenes, served) &&
         ContentBuilder::BuildPackage(*clips, served) &&
         engine::Files::WriteText(served + "/" + ContentBuilder::kCatalogueName,
                                  ContentBuilder::CatalogueText({*scenes, *clips}));
}

class Episode02LastScenesTest : public ep02_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(ServeLastScenes(served));
    Serving();
  }

  // The tile's download fetches the clips; the host menu opens on the two-scene episode.
  void OpenHost() {
    FetchClips();
    OpenHostWith({"Ep02_Scene08", "Ep02_Scene09"});
  }
  void Wait(float seconds) {
    const float end = engine::Time::time() + seconds;
    Run([&] { return engine::Time::time() >= end; }, seconds + 1);
  }
  // Until scene i's clips have reached that state (they decode beside the frames, so a
  // clip's end may come later than the scene's timers).
  bool InState(int i, const std::string& name) {
    return Run([&] { return !states[i].empty() && states[i].back() == name; }, 30);
  }
  // The clip states each scene enters, in order.
  void OnFrame() override {
    InteractiveEpisode02Manager* host = Host();
    if (host && host->content())
      ep02_test::RecordClipState("MovieRenderer", states[host->sceneIndex()]);
  }
  void DragTo(const std::string& object, const std::string& place) {
    auto from = InputScript::ScreenPointOf(object);
    auto to = InputScript::ScreenPointOf(place);
    ASSERT_TRUE(from && to) << object;
    InputScript::Drag(*from, *to, 15);
    Wait(0.5f);
  }
  std::map<int, std::vector<std::string>> states;
};

TEST_F(Episode02LastScenesTest, BothScenesPlayToTheFinalExitAndAreScored) {
  engine::LogCapture log;
  OpenHost();
  ASSERT_TRUE(InputScript::TapAt("PlayBtn"));
  const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;

  // The mushrooms: one stage after another, each begun 2.5 s after the last one ended.
  ASSERT_TRUE(WaitForScene(0)) << Problems(log);
  const float mushroomsFrom = engine::Time::time();
  ASSERT_TRUE(Run([] { return SceneObject::Find("01_fungo_verde") != nullptr; }, 12));
  ASSERT_TRUE(InState(0, "LoopDragFungo1"));
  DragTo("01_fungo_verde", "01_fungo_verde_target");
  ASSERT_TRUE(Run([] { return SceneObject::Find("02_fungo_blu") != nullptr; }, 4));
  ASSERT_TRUE(InState(0, "LoopDragFungo2"));
  DragTo("02_fungo_blu", "02_fungo_blu_target");
  ASSERT_TRUE(Run([] { return SceneObject::Find("03_fungo_blu") != nullptr; }, 4));
  ASSERT_TRUE(InState(0, "LoopDragFungo3"));
  DragTo("03_fungo_verde", "03_fungo_verde_target");
  DragTo("03_fungo_blu", "03_fungo_blu_target");
  ASSERT_TRUE(Run([&] { return records.size() == 1; }, 8)) << Problems(log);
  const float mushroomsTook = engine::Time::time() - mushroomsFrom;
  ASSERT_TRUE(WaitForSceneGone());

  // The three-wheeler: Zibbo, the miner 7 s later, the pieces 5 s after him; the mudguard
  // once dropped short.
  ASSERT_TRUE(WaitForScene(1)) << Problems(log);
  const float wheelerFrom = engine::Time::time();
  Wait(0.7f);
  ASSERT_TRUE(InputScript::TapAt("ZibboTapCollider"));
  ASSERT_TRUE(InState(1, "BrannockTapLoop"));
  Wait(std::max(0.0f, wheelerFrom + 8 - engine::Time::time()));
  ASSERT_TRUE(InputScript::TapAt("BrannockTapCollider"));
  ASSERT_TRUE(Run([] { return SceneObject::Find("01_parafango") != nullptr; }, 6));
  ASSERT_TRUE(InState(1, "LoopDragTrundo"));
  ASSERT_TRUE(InputScript::DragAt("01_parafango", engine::Vector2(0, 150), 15));
  Wait(1);
  DragTo("01_parafango", "01_parafango_target");
  DragTo("02_ruota_dx", "02_ruota_dx_target");
  DragTo("03_ruota_sx", "03_ruota_sx_target");
  ASSERT_TRUE(Run([&] { return records.size() == 2; }, 10)) << Problems(log);
  const float wheelerTook = engine::Time::time() - wheelerFrom;
  // The last scene leaves for the host's menu: the episode is over.
  ASSERT_TRUE(WaitForSceneGone());
  ASSERT_TRUE(WaitForMenu(10));
  ASSERT_TRUE(Run([] { return SceneObject::Find("PlayBtn") != nullptr; }, 10));

  const std::vector<std::string> mushroomClips = {"Intro",         "LoopDragFungo1",
                                                  "TransToFungo2", "LoopDragFungo2",
                                                  "TransToFungo3", "LoopDragFungo3", "Outro"};
  const std::vector<std::string> wheelerClips = {
      "IntroLoop",      "ZibboBalloon",   "BrannockTapLoop", "BrannockIdea",
      "LoopDragTrundo", "TrundoCompleta", "Outro",           "OutroSc10"};
  EXPECT_EQ(states[0], mushroomClips);
  EXPECT_EQ(states[1], wheelerClips);

  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].SceneId, "Episode02Scene08");
  EXPECT_EQ(records[1].SceneId, "Episode02Scene09");
  for (const auto& r : records) {
    SCOPED_TRACE(r.SceneId.value_or(""));
    EXPECT_FALSE(r.Skipped);
    for (float score : {r.Interaction, r.Recognition, r.Coordination}) {
      EXPECT_TRUE(std::isfinite(score));
      EXPECT_GE(score, 0);
      EXPECT_LE(score, 1);
    }
    // Every gesture a main grab or tap, none missed.
    EXPECT_FLOAT_EQ(r.Interaction, 1);
    EXPECT_FLOAT_EQ(r.Recognition, 1);
  }
  // At age 3 the mushrooms' coordination falls from 1 at 30 s of play, the three-wheeler's
  // from 1 at 20 s to 0 at 40 s.
  EXPECT_LT(mushroomsTook, 30);
  EXPECT_FLOAT_EQ(records[0].Coordination, 1);
  EXPECT_NEAR(records[1].Coordination, 1 - (wheelerTook - 20) / 20, 0.03f);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0) << Problems(log);
  const auto events = app_test::AppRun::Events();
  for (const char* name : {"InteractiveEpisode02:Complete:Scene01",
                           "InteractiveEpisode02:Complete:Scene02"})
    EXPECT_NE(std::find(events.begin(), events.end(), name), events.end()) << name;
}

TEST_F(Episode02LastScenesTest, TheReplayFragmentPlaysTheSameRoad) {
  engine::LogCapture log;
  OpenHost();
  auto fragment = engine::Files::ReadText(
      (ep02_test::kSourceRoot / "demo_content/scene_scripts/episode02_scenes08_09.jsonl").string());
  ASSERT_TRUE(fragment.has_value());
  ASSERT_TRUE(InputScript::LoadText("{\"frame\": 30, \"tap\": \"PlayBtn\"}\n" + *fragment +
                                        "{\"until\": \"PlayBtn\"}\n",
                                    "episode02_scenes08_09"));
  ASSERT_TRUE(RunLong([] { return !InputScript::isPlaying(); }, 120));
  EXPECT_EQ(InputScript::failedLines(), 0);
  const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  ASSERT_EQ(records.size(), 2u) << Problems(log);
  EXPECT_EQ(records[0].SceneId, "Episode02Scene08");
  EXPECT_EQ(records[1].SceneId, "Episode02Scene09");
  EXPECT_FALSE(records[0].Skipped || records[1].Skipped);
  EXPECT_EQ(states[1].back(), "OutroSc10");
  EXPECT_FALSE(Host()->content()) << "back on the host's menu";
  EXPECT_EQ(log.Count(engine::LogType::Error), 0) << Problems(log);
}

}  // namespace
