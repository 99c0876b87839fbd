// The battle scene from its package, played on its own for five minutes of game time: snow,
// crystals, splashes, opponents' throws and rounds keep coming, and every one of them must
// go again, so the number of objects levels off instead of growing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "minigames/snowball/battle.h"
#include "tests/integration/app_run.h"

namespace {

size_t ObjectCount() { return engine::FindObjectsOfType<engine::Transform>(true).size(); }

TEST(SnowballSoak, TheObjectCountStaysBoundedOverFiveMinutesOfPlay) {
  app_test::AppRun app;
  auto bundle =
      engine::AssetBundle::LoadFromFile(app_test::DemoContent() + "/minigame03_scene03.bundle");
  ASSERT_TRUE(bundle);
  auto scene = bundle->LoadAsset<engine::Template>("minigame03_scene03");
  ASSERT_TRUE(scene);
  ASSERT_NE(engine::Instantiate(scene), nullptr);
  app.world().StepSeconds(60);
  ASSERT_NE(engine::FindObjectOfType<StateMachine>(), nullptr) << "the battle plays on its own";
  const size_t settled = ObjectCount();
  size_t most = settled;
  for (int minute = 1; minute < 5; ++minute)
    for (int step = 0; step < 12; ++step) {
      app.world().StepSeconds(5);
      most = std::max(most, ObjectCount());
    }
  EXPECT_LT(most, settled + settled / 2) << "settled at " << settled;
}

}  // namespace
