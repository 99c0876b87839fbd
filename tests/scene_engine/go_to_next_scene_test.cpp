// The scene-ending reaction: the fade, the one record and the hand-over, and outside a host.
#include "scene_engine/actions/go_to_next_scene.h"

#include <memory>

#include "scene_engine/host/interactive_episode_manager.h"
#include "tests/scene_engine/scene_fixture.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace {

class GoToNextSceneTest : public scene_test::SceneFixture {};

TEST_F(GoToNextSceneTest, OutsideAHostItOnlySaysSo) {
  Scene(nullptr);
  GoToNextScene(GoToNextScene::Targets{}).Execute(nullptr);
  EXPECT_TRUE(log.Contains("FAKE GO TO NEXT SCENE!"));
  EXPECT_TRUE(Records().empty());
}

TEST_F(GoToNextSceneTest, FadesInTenStepsThenRecordsOnceAndAsksTheHost) {
  world.CreateWith<InteractiveEpisode01Manager>("Host");
  Scene(nullptr);
  auto* strip = world.CreateWith<SpriteStripRenderer>("character");
  auto* other = world.CreateWith<SpriteStripRenderer>("other");
  int asked = 0;
  auto end = std::make_shared<GoToNextScene>([&] {
    ++asked;
    return GoToNextScene::Targets{&strip->sceneObject(), &other->sceneObject()};
  });
  world.Step();
  end->Execute(nullptr);
  EXPECT_NEAR(strip->tint.a, 0.9f, 1e-5f);
  world.StepSeconds(0.5);
  // Waits of 0.1 s end on whole 1/64 s frames, so a step every 7 frames.
  EXPECT_NEAR(other->tint.a, 0.5f, 1e-5f);
  EXPECT_TRUE(Records().empty());
  world.StepSeconds(0.7);
  EXPECT_LE(strip->tint.a, 0.05f);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_TRUE(log.Contains("Found an episode manager! GO TO NEXT SCENE!"));
  EXPECT_EQ(asked, 1);
}

}  // namespace
