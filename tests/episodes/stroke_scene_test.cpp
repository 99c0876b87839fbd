// Episode 1, scene 14: strokes on Kelowisp count only when they go far enough, keep
// moving and are lifted; three end the scene, which is recorded as skipped.
#include "episodes/episode01/scene14_manager.h"
#include "frame/audio/audio_item.h"
#include "tests/episodes/late_scenes_fixture.h"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Builds the characters and sounds by name, then starts the manager last, so each test body begins
// with a running scene in which the story has not been told yet.
class StrokeSceneTest : public episode01_test::LateScenesFixture {
 protected:
  void SetUp() override {
    zibbo = Prop("zibbo", Vector3(-450, -100, 0), {"idle", "tellstory", "finalidle"},
                 Vector2(200, 250));
    Prop("zibboballoon", Vector3(-450, 150, 0), {"hidden", "story"});
    Prop("tamselhead", Vector3(-150, 120, 0), {"idle", "cry"});
    Prop("tamselbody", Vector3(-150, -100, 0));
    kelowisp = Prop("kelowisp", Vector3(200, -120, 0),
                    {"idle", "cry", "cryloop", "relax", "finalrelax"}, Vector2(240, 220));
    Prop("keloballoon", Vector3(200, 130, 0), {"hidden", "story"});
    Prop("kelolikesound", Vector3(0, 0, 0));
    Prop("pennoth", Vector3(480, -80, 0), {"hidden", "appear", "redidle"}, Vector2(150, 150));
    Prop("pennothappearsound", Vector3(0, 0, 0))->AddComponent<AudioItem>();
    kelowisp->AddComponent<AudioItem>();  // the two sounds played with a delay
    scene = Start<Scene14_Manager>();
  }
  // Down on Kelowisp, a 0.15 s hold, a move of `distance` over 10 frames, a rest, a lift
  // (or none).
  void Stroke(float distance, double restSeconds, bool lift = true) {
    engine::InputScript::TouchDown(0, Screen(200, -120));
    world.StepSeconds(0.15);
    for (int i = 1; i <= 10; ++i) {
      // Moves along x only, from 200 to 200 + distance in ten equal steps. A distance of 120 adds
      // 12 a frame and ends at 320, while 40 ends at 240.
      engine::InputScript::TouchMove(0, Screen(200 + distance * i / 10, -120));
      world.Step();
    }
    // The finger is still down here, so this wait is time without movement, not time after the
    // lift.
    world.StepSeconds(restSeconds);
    if (lift) engine::InputScript::TouchUp(0);
    world.Step(2);
  }
  SceneObject* zibbo = nullptr;
  SceneObject* kelowisp = nullptr;
  Scene14_Manager* scene = nullptr;
};

struct StrokeCase {
  const char* what;
  float distance;
  double rest;
  int counted;
};

TEST_F(StrokeSceneTest, AStrokeCountsOnlyFarMovingAndLifted) {
  // One refused tap raises the counter by two, and other touches can raise it too, so each check
  // compares with a value read just before.
  int missed = scene->missedTaps();
  Tap(200, -120);  // before the story Kelowisp takes nothing
  EXPECT_EQ(scene->missedTaps(), missed + 2);
  // The strokes need this tap on Zibbo first, because Kelowisp answers nothing until the story has
  // begun. The wait that follows lets it get as far as his crying.
  Tap(-450, -100);
  EXPECT_EQ(Anim(zibbo), "tellstory");
  world.StepSeconds(1.2);
  EXPECT_TRUE(Playing(kelowisp));
  // The scene's counter carries over from case to case, so the expected value is a running sum: 0,
  // 0, then 1.
  int expected = 0;
  for (StrokeCase c : {StrokeCase{"never past 50", 40, 0.9, 0},
                       StrokeCase{"far, then resting 0.9 s", 120, 0.9, 0},
                       StrokeCase{"far and lifted at once", 120, 0.1, 1}}) {
    SCOPED_TRACE(c.what);
    Stroke(c.distance, c.rest);
    expected += c.counted;
    EXPECT_EQ(scene->SwipeCount(), expected);
    world.StepSeconds(0.2);
    EXPECT_EQ(Anim(kelowisp), "cryloop");
  }
  // These two strokes join the one counted in the loop and make three. The pause between them
  // keeps the second from starting while the first is still being answered.
  Stroke(120, 0.1);
  world.StepSeconds(0.3);
  Stroke(120, 0.1);
  EXPECT_EQ(Anim(kelowisp), "finalrelax");
  world.StepSeconds(0.5);
  EXPECT_EQ(Anim(kelowisp), "finalrelax");  // he does not cry again
  // A new touch after the third stroke must be counted as a miss, which shows that Kelowisp no
  // longer takes input during the ending.
  missed = scene->missedTaps();
  engine::InputScript::TouchDown(0, Screen(200, -120));
  world.StepSeconds(0.15);
  engine::InputScript::TouchUp(0);
  world.Step(2);
  EXPECT_GT(scene->missedTaps(), missed);
  world.StepSeconds(3.5);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].SceneId.value_or(""), "Episode01Scene14");
  EXPECT_TRUE(Records()[0].Skipped);
  EXPECT_EQ(host->asked, 1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(StrokeSceneTest, AFingerHeldStillIsDroppedAfterEightTenthsOfASecondWhileStillDown) {
  Tap(-450, -100);
  // The finger moves 30 and then rests 0.9 s without lifting. The animation is checked before the
  // lift, so the drop has to come from the time at rest. The late lift must then leave the count
  // at 0.
  Stroke(30, 0.9, false);
  world.StepSeconds(0.2);
  EXPECT_EQ(Anim(kelowisp), "cryloop");
  engine::InputScript::TouchUp(0);
  world.Step(2);
  EXPECT_EQ(scene->SwipeCount(), 0);
}

}  // namespace
