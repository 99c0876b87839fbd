// The scooter demo played by its replay script outside the snowball host: the slow drag
// moves nothing, the hint shows 2 s in and again after 7 idle seconds, the long drags ride
// to the log, and the end fires once and logs that no snowball host was found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/register_types.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/platform/paths.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "minigames/scooter/scooter_ride.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(ZIBBO_SOURCE_ROOT);

int Count(const engine::LogCapture& log, const std::string& text) {
  int n = 0;
  for (const engine::LogLine& line : log.Lines()) n += line.message.find(text) != std::string::npos;
  return n;
}

TEST(ScooterDemoTest, TheReplayRidesToTheLogAndEndsOnceWithoutAHost) {
  RegisterAllTypes(engine::TypeRegistry::Global());
  RegisterAllLoaders();
  const std::string previousResources = engine::Paths::ResourcesPath();
  engine::Paths::SetResourcesPath((kRoot / "app/resources").string());
  engine::LogCapture log;
  engine::testing::WorldOptions options;
  options.sceneFolder = (kRoot / "app/scenes").string();
  engine::testing::World world(options);

  ASSERT_TRUE(world.LoadScene("SnowballScooterDemo"));
  auto* ride = engine::SceneObject::Find("Ride")->GetComponent<dragScreen>();
  ASSERT_NE(ride, nullptr);
  ASSERT_EQ(ride->layers.size(), 3u);
  engine::SceneObject* hint = ride->panelObj.get();
  ASSERT_NE(hint, nullptr);
  engine::Transform* ground = &ride->layers[2]->transform();
  engine::Transform* wheel = &ride->wheel[0]->transform();
  auto* snowBall = ride->snowBall.get();
  ASSERT_NE(snowBall, nullptr);
  EXPECT_FALSE(snowBall->enabled());
  ASSERT_TRUE(engine::InputScript::LoadFile(
      (kRoot / "demo_content/scene_scripts/scooter_ride.jsonl").string()));

  // What the script's phases show: the slow drag ends by 5 s, the first long drag starts
  // at about 5.4 s and its hint is back 7 s after its coasting, by 14 s.
  float hintShownAt = -1, groundAt5 = 1, groundBeforeEnd = 0, endAt = -1;
  float shownAgainAt = -1, farthest = 0;
  bool hiddenDuringRide = false;
  bool wheelTurned = false;
  const engine::Vector3 groundHome = ground->position();
  ASSERT_TRUE(world.RunUntil(
      [&] {
        const float t = engine::Time::time();
        const float x = ground->position().x;
        if (hintShownAt < 0 && hint->activeSelf()) hintShownAt = t;
        if (t < 5.0f) groundAt5 = x;
        if (t > 6.0f && t < 7.0f && !hint->activeSelf()) hiddenDuringRide = true;
        if (hiddenDuringRide && shownAgainAt < 0 && hint->activeSelf()) shownAgainAt = t;
        wheelTurned = wheelTurned || std::fabs(wheel->localEulerAngles().z) > 1;
        if (!ride->endReached) groundBeforeEnd = x;
        if (endAt < 0 && ride->endReached) endAt = t;
        farthest = std::min(farthest, x);
        return !engine::InputScript::isPlaying();
      },
      4000));
  EXPECT_EQ(engine::InputScript::failedLines(), 0);
  EXPECT_NEAR(hintShownAt, 2, 0.1) << "2 s after the start";
  EXPECT_EQ(groundAt5, groundHome.x) << "3 px a frame moves nothing";
  EXPECT_TRUE(hiddenDuringRide);
  EXPECT_GT(shownAgainAt, 12);
  EXPECT_LT(shownAgainAt, 14.5);
  EXPECT_TRUE(wheelTurned);
  ASSERT_GT(endAt, 0) << "the ride reached the log";
  EXPECT_TRUE(snowBall->enabled());
  EXPECT_GE(farthest, ride->minDragX);
  EXPECT_LT(groundBeforeEnd, groundHome.x - 250);
  EXPECT_EQ(ground->position().x, farthest) << "nothing moved after the end";
  EXPECT_EQ(Count(log, "No Minigame03Manager found"), 1);
  engine::InputScript::Stop();
  engine::Paths::SetResourcesPath(previousResources);
}

}  // namespace
