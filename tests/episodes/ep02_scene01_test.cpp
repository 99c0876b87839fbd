// Episode 2's opening, test variant: three coloured clips, a tap on the target restarts the
// second, every other tap is a miss, and the scene neither records nor ends by itself.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "demo_content/builder/clip_archive.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_script.h"
#include "engine/platform/paths.h"
#include "episodes/episode02/ep02_scene01_manager.h"
#include "frame/profiles/profile_manager.h"
#include "tests/episodes/episode02_fixture.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace {

using engine::InputScript;
using engine::SceneObject;

class OpeningTestVariantTest : public ep02_test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The three coloured clips, where the unpacked low-definition archive would hold them.
    demo_content::ClipArchiveSpec spec;
    spec.filePrefix = "ld_";
    for (auto [file, color] : {std::pair{"sc_blu.mp4", engine::Color32(40, 60, 220, 255)},
                               std::pair{"sc_magenta.mp4", engine::Color32(220, 40, 200, 255)},
                               std::pair{"sc_verde.mp4", engine::Color32(40, 200, 60, 255)}})
      spec.clips.push_back({"Video_colorati", file, 2, color});
    ASSERT_TRUE(demo_content::ClipArchive::WriteFolder(
        spec, engine::Paths::PersistentDataPath() + "/Bundles/" + ep02_test::kClipsLd));
    Singleton<ProfileManager>::ResetForTests();
    ProfileManager* profiles = ProfileManager::Instance();
    profiles->Initialize();
    profiles->GetProfiles()[0].Age = 3;
    profiles->SetSelectedProfile(profiles->GetProfiles()[0]);
  }
  void TearDown() override {
    Singleton<ProfileManager>::ResetForTests();
    SceneTest::TearDown();
  }
  bool RunUntil(const std::function<bool()>& condition, int frames) {
    return world->RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::microseconds(500));
          return condition();
        },
        frames);
  }
};

TEST_F(OpeningTestVariantTest, ATapOnTheTargetRestartsTheSecondClipAndNothingEnds) {
  SceneObject* scene = Place("Ep02TestVariant", "Ep02_Scene01Test");
  ASSERT_NE(scene, nullptr);
  auto* manager = scene->GetComponent<Ep02_Scene01_Manager_Test>();
  auto* machine = SceneObject::Find("MovieRenderer")->GetComponent<VideoClipStateMachine>();
  auto state = [&] { return machine->currentState() ? machine->currentState()->Name() : ""; };
  ASSERT_TRUE(RunUntil([&] { return state() == "Intro"; }, 60));
  EXPECT_NE(machine->currentState()->ClipPath().find(
                "InteractiveEpisode02LdPackage/Video_colorati/ld_sc_blu.mp4"),
            std::string::npos);

  InputScript::Tap(Screen(0, 0));  // the target
  world->Step(3);
  EXPECT_EQ(state(), "Intro2");
  EXPECT_EQ(manager->goodTaps(), 1);
  EXPECT_EQ(manager->mainTaps(), 0);
  // Every touch also begins a drag that no action takes, a miss of its own.
  const int touchMisses = manager->missedTaps();
  InputScript::Tap(Screen(400, 300));  // beside it
  world->Step(3);
  EXPECT_EQ(manager->goodTaps(), 1);
  EXPECT_EQ(manager->missedTaps(), 2 * touchMisses + 1) << "the tap itself is a miss";
  EXPECT_EQ(state(), "Intro2");

  // A tap on the target while "Intro2" plays starts it again from its beginning. The clip
  // opens on a worker thread, so the waits go by the clock.
  auto player = [&] { return machine->currentMediaPlayer()->videoPlayer; };
  auto waitFor = [&](const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      world->Step();
    }
    return condition();
  };
  ASSERT_TRUE(waitFor([&] {
    // Past its first half second and well before the end of its 2 s at 15 frames a second.
    return player()->url().find("ld_sc_magenta.mp4") != std::string::npos &&
           player()->isPlaying() && player()->frame() >= 8 && player()->frame() <= 20;
  }));
  const long playedTo = player()->frame();
  InputScript::Tap(Screen(0, 0));
  EXPECT_TRUE(waitFor([&] { return player()->frame() < playedTo; }))
      << "back at the clip's beginning";
  EXPECT_EQ(state(), "Intro2");
  EXPECT_NE(player()->url().find("ld_sc_magenta.mp4"), std::string::npos);
  EXPECT_EQ(manager->goodTaps(), 2);

  // "Intro2" has no next clip and nothing plays "Tunnel"; 40 s on the scene is still there.
  world->Step(40 * 60);
  EXPECT_EQ(state(), "Intro2");
  EXPECT_NE(SceneObject::Find("TapTarget"), nullptr);
  EXPECT_TRUE(ProfileManager::Instance()->GetSelectedProfile()->PlayedGames.empty());
}

TEST_F(OpeningTestVariantTest, TheVariantIsScoredByTheSelectedAge) {
  SceneObject* variant = Place("Ep02TestVariant", "Ep02_Scene01Test");
  ASSERT_NE(variant, nullptr);
  world->Step();
  const ChildPerformanceSettings& s =
      variant->GetComponent<Ep02_Scene01_Manager_Test>()->performanceSettings();
  EXPECT_FALSE(s.SkipCollection);
  ep02_test::ExpectAgeTable(s, {{-1, 0, 0, 30, 35}, {2, 3, 1, 12, 45}, {3, 0, 0, 10, 35}, {4, 0, 0, 10, 35},
              {5, 0, 0, 30, 35}});
}

}  // namespace
