// The action demo played by its replay script: each station reacts as its caption says,
// and the leave button ends the scene outside an episode host.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/register_types.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/platform/paths.h"
#include "engine/testing/world.h"
#include "frame/profiles/profile_manager.h"
#include "toolkit/sprites/sprite_strip_renderer.h"
#include "engine/ui/text.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(ZIBBO_SOURCE_ROOT);

TEST(ActionDemoTest, TheReplayScriptVisitsEveryStationAndLeaves) {
  RegisterAllTypes(engine::TypeRegistry::Global());
  RegisterAllLoaders();
  const std::string previousResources = engine::Paths::ResourcesPath();
  engine::Paths::SetResourcesPath((kRoot / "app/resources").string());
  Singleton<ProfileManager>::ResetForTests();
  engine::LogCapture log;
  engine::testing::WorldOptions options;
  options.sceneFolder = (kRoot / "app/scenes").string();
  engine::testing::World world(options);
  ProfileManager* profiles = ProfileManager::Instance();
  profiles->Initialize();
  profiles->SetSelectedProfile(profiles->GetProfiles()[0]);

  ASSERT_TRUE(world.LoadScene("ActionDemo"));
  auto* holdMe = engine::SceneObject::Find("HoldMe")->GetComponent<SpriteStripRenderer>();
  auto* leave = engine::SceneObject::Find("LeaveBtn")->GetComponent<SpriteStripRenderer>();
  engine::Transform* grower = &engine::SceneObject::Find("Grower")->transform();
  engine::Transform* block = &engine::SceneObject::Find("Block")->transform();
  const engine::Vector3 blockHome = block->position();
  ASSERT_TRUE(engine::InputScript::LoadFile(
      (kRoot / "demo_content/scene_scripts/action_demo.jsonl").string()));

  float lowestHoldAlpha = 1, holdAlphaBeforeLeaving = 0, largestGrowth = 1, farthestBlock = 0;
  float growthBeforeLeaving = 0;
  engine::Vector3 blockBeforeLeaving;
  bool tilted = false;
  std::set<std::string> descriptions;
  auto* description = engine::SceneObject::Find("Popups")
                          ->transform()
                          .Find("Instructions/Carousel/Description")
                          ->sceneObject()
                          .GetComponent<engine::ui::Text>();
  ASSERT_TRUE(world.RunUntil(
      [&] {
        if (world.stage().activeScene().name != "ActionDemo") return true;
        if (!description->text.empty()) descriptions.insert(description->text);
        if (leave->tint.a < 1) return false;  // the stage is fading out
        lowestHoldAlpha = std::min(lowestHoldAlpha, holdMe->tint.a);
        holdAlphaBeforeLeaving = holdMe->tint.a;
        growthBeforeLeaving = grower->localScale().x;
        blockBeforeLeaving = block->position();
        largestGrowth = std::max(largestGrowth, grower->localScale().x);
        farthestBlock = std::max(farthestBlock, block->position().x - blockHome.x);
        tilted = tilted || block->eulerAngles().z > 1;
        return false;
      },
      3000));
  EXPECT_TRUE(log.Contains("Spinner spin"));
  EXPECT_FLOAT_EQ(lowestHoldAlpha, 0);  // faded out while held, back when let go
  EXPECT_FLOAT_EQ(holdAlphaBeforeLeaving, 1);
  EXPECT_FLOAT_EQ(largestGrowth, 1.4f);  // grown by the swipe, back to one by the word
  EXPECT_FLOAT_EQ(growthBeforeLeaving, 1);
  EXPECT_GT(farthestBlock, 200);  // followed the finger, tilting, and came back
  EXPECT_TRUE(tilted);
  EXPECT_EQ(blockBeforeLeaving, blockHome);
  // The carousel showed its first three tiles: after 5 s, and at the tap on its picture.
  EXPECT_EQ(descriptions.size(), 3u);
  // The gate was asked and left without success: its home button did not leave.
  EXPECT_TRUE(log.Contains("SecurityCheck:Open:"));
  EXPECT_TRUE(log.Contains("SecurityCheck:Skip:"));
  EXPECT_TRUE(log.Contains("FAKE GO TO NEXT SCENE!"));
  world.Step(2);
  EXPECT_EQ(world.stage().activeScene().name, "HomeScreen");
  // A tour that records nothing, ended outside an episode host.
  EXPECT_TRUE(profiles->GetSelectedProfile()->PlayedGames.empty());
  engine::InputScript::Stop();
  engine::Paths::SetResourcesPath(previousResources);
}

}  // namespace

