// The episode-1 scenes the child plays by tapping: the cloud popped in stages, the
// ampoules tapped in order, and the epilogue that plays by itself.
#include <cmath>

#include "engine/core/stage.h"
#include "engine/platform/screen.h"
#include "episodes/episode01/scene07_manager.h"
#include "episodes/episode01/scene11_manager.h"
#include "episodes/episode01/scene13_manager.h"
#include "episodes/episode01/scene15_manager.h"
#include "tests/episodes/late_scenes_fixture.h"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Holds the props of the cloud scene. They are built by a call from each test instead of in SetUp,
// so a test can take its own reference to the cloud before the manager starts.
class TapScenesTest : public episode01_test::LateScenesFixture {
 protected:
  void BuildCloudScene() {
    cloud = Prop("cloud", Vector3(0, -140, 5), {"full", "threequaters", "half", "quarter"});
    Box("cloudBbox", Vector3(0, -145, 0), Vector2(600, 210));
    zibbo = Prop("zibbo", Vector3(-120, 60, 0), {"idle", "whistle", "fall"}, Vector2(160, 160));
    kelowisp = Prop("kelowisp", Vector3(140, 50, 0), {"idle", "surprised", "fall"},
                    Vector2(160, 160));
    smoke = Prop("smoke", Vector3(0, -90, -2), {"none", "explode"});
    Prop("notes", Vector3(-60, 180, -2), {"none", "play"});
  }
  SceneObject* cloud = nullptr;
  SceneObject* zibbo = nullptr;
  SceneObject* kelowisp = nullptr;
  SceneObject* smoke = nullptr;
};

TEST_F(TapScenesTest, FourCloudTapsShrinkTheCloudThenTheFriendsFallAndTheSceneEnds) {
  BuildCloudScene();
  // The scene destroys the cloud during the test. This reference then turns false, while the plain
  // pointer would be left dangling, so the pointer is used only after asking the reference.
  engine::Ref<SceneObject> cloudRef(cloud);
  auto* scene = Start<Scene07_Manager>();
  // Each entry is the picture expected after one tap. The last name appears twice because the
  // fourth tap has no smaller picture to go to.
  const char* stages[] = {"threequaters", "half", "quarter", "quarter"};
  for (const char* stage : stages) {
    Tap(0, -145);
    EXPECT_EQ(Anim(smoke), "explode");
    // Read after the accepted tap and before the refused one, so the difference of two belongs to
    // the second tap alone.
    int missed = scene->missedTaps();
    Tap(0, -145);  // the tap is off until the stage completes
    EXPECT_EQ(scene->missedTaps(), missed + 2);
    // Long enough for the stage to complete and arm the tap again; without it the next round's tap
    // would be refused.
    world.StepSeconds(0.6);
    if (cloudRef) {
      EXPECT_EQ(Anim(cloud), stage);
    }
  }
  // The end check comes half a second after the fourth stage, so the cloud may still exist inside
  // the loop but must be gone after this wait.
  world.StepSeconds(0.5);
  EXPECT_FALSE(cloudRef);
  EXPECT_EQ(Anim(zibbo), "fall");
  // Zibbo started at y = 60, so a value below 0 shows that he has really moved and not just
  // changed animation.
  EXPECT_LT(zibbo->transform().position().y, 0);
  world.StepSeconds(1.5);
  EXPECT_LE(zibbo->transform().position().y, -700);
  // The two began at y = 60 and y = 50. A difference that is still -10 shows that both fell by the
  // same amount.
  EXPECT_NEAR(kelowisp->transform().position().y - zibbo->transform().position().y, -10, 1e-3);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].SceneId.value_or(""), "Episode01Scene07");
  EXPECT_EQ(host->asked, 1);
  // Zibbo and Kelowisp stop answering once the ending has begun.
  EXPECT_EQ(Errors(), 0);
}

TEST_F(TapScenesTest, ACloudTapInTheLastHalfSecondCompletesHarmlesslyAfterTheCloudIsGone) {
  BuildCloudScene();
  engine::Ref<SceneObject> cloudRef(cloud);
  auto* scene = Start<Scene07_Manager>();
  for (int i = 0; i < 4; ++i) {
    Tap(0, -145);
    // Slightly shorter than the wait in the test above, so that after the fourth round there is
    // still time for one more tap before the end check.
    world.StepSeconds(0.55);
  }
  // The fourth stage is done and the end check waits its half second: the tap is armed.
  Tap(0, -145);
  EXPECT_EQ(Anim(smoke), "explode");
  world.StepSeconds(1.0);
  EXPECT_FALSE(cloudRef);
  // The fifth tap is counted although four are enough. Its stage completes when the cloud no
  // longer exists, and the error count below shows that this is handled without a logged error.
  EXPECT_EQ(scene->CloudTapCount(), 5);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(TapScenesTest, CloudStageNamesFollowTheCount) {
  BuildCloudScene();
  auto* scene = Start<Scene07_Manager>();
  // With no stage done the name is the smallest picture's, not "full". The full cloud therefore
  // cannot be recognised by this name.
  EXPECT_EQ(scene->GetCloudName(), "quarter");  // 0 stages
}

// Lays out three panels as groups and brings scene 11 to its second one, where three ampoules must
// be tapped in the order blue, red, yellow. Each test starts at the first attempt.
class AmpouleOrderTest : public episode01_test::LateScenesFixture {
 protected:
  void SetUp() override {
    p1 = Group("p1", true);
    Prop("machinery", Vector3(0, 0, 10), {}, Vector2(0, 0), p1);
    p2 = Group("p2", true);
    blue = Prop("scene11_p2bluampoule", Vector3(-250, -50, 0), {"upright", "upsidedown", "normal"},
                Vector2(100, 220), p2);
    red = Prop("scene11_p2redampoule", Vector3(0, -50, 0), {"upright", "upsidedown", "normal"},
               Vector2(100, 220), p2);
    yellow = Prop("scene11_p2yellowampoule", Vector3(250, -50, 0),
                  {"upright", "upsidedown", "normal"}, Vector2(100, 220), p2);
    alarm = Prop("scene11_p2alarm", Vector3(0, 250, 2), {"stop", "blink"}, Vector2(0, 0), p2);
    light = Prop("scene11_p2alarmstaticlight", Vector3(0, 330, 3), {}, Vector2(0, 0), p2);
    // The panel starts switched off, so finding it active later proves that the scene turned it
    // on. The same holds for the third panel below.
    p2->SetActive(false);
    p3 = Group("p3", true);
    crystal = Prop("scene11_p3crystalball", Vector3(0, 0, 0), {}, Vector2(0, 0), p3);
    p3->SetActive(false);
    // The manager receives its panels through this callback, not by name, so a panel left out here
    // stays unset in the manager.
    scene = Start<Scene11_Manager>([this](Scene11_Manager& m) {
      m.p1 = p1;
      m.p2 = p2;
      m.p3 = p3;
    });
    // Lets the first panel run its time. The ampoules cannot be tapped before the second panel is
    // shown.
    world.StepSeconds(3.1);
  }
  void TapAll(std::initializer_list<SceneObject*> order) {
    for (SceneObject* o : order) {
      // The position is read for each tap, so the helper follows the objects even if the layout in
      // SetUp changes.
      Vector3 p = o->transform().position();
      Tap(p.x, p.y);
    }
  }
  engine::Color Tint(SceneObject* o) { return o->GetComponent<SpriteStripRenderer>()->tint; }

  SceneObject *p1, *p2, *p3, *blue, *red, *yellow, *alarm, *light, *crystal;
  Scene11_Manager* scene = nullptr;
};

TEST_F(AmpouleOrderTest, AWrongOrderTurnsTheAlarmRedAndResetsThenTheRightOneGoesOn) {
  EXPECT_TRUE(p2->activeSelf());
  // All three ampoules are tapped, but red comes before blue. The tint tells the verdicts apart:
  // red is r = 1, g = 0 and green is r = 0, g = 1.
  TapAll({red, blue, yellow});
  EXPECT_EQ(Tint(alarm).r, 1);
  EXPECT_EQ(Tint(alarm).g, 0);
  EXPECT_EQ(Tint(light).g, 0);
  // Back in "normal", the ampoule can be tapped again; the second attempt below depends on this
  // reset.
  EXPECT_EQ(Anim(blue), "normal");
  EXPECT_EQ(Anim(alarm), "blink");
  world.StepSeconds(0.2);
  TapAll({blue, red, yellow});
  EXPECT_EQ(Tint(alarm).g, 1);
  EXPECT_EQ(Tint(alarm).r, 0);
  EXPECT_EQ(Tint(light).g, 1);
  world.StepSeconds(2.1);
  EXPECT_TRUE(p3->activeSelf());
  // Showing the third panel is not yet the end: the record must appear only during the next 2.5 s.
  EXPECT_TRUE(Records().empty());
  world.StepSeconds(2.5);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].SceneId.value_or(""), "Episode01Scene11");
  EXPECT_EQ(host->asked, 1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(AmpouleOrderTest, TappingAnAmpouleTwiceInOneAttemptIsAMiss) {
  Tap(-250, -50);
  // The first tap on blue is already part of the attempt. The second must count as a miss and
  // leave the order alone; if it were taken as the second ampoule, the tint below would not be
  // green.
  int missed = scene->missedTaps();
  Tap(-250, -50);
  EXPECT_EQ(scene->missedTaps(), missed + 2);
  TapAll({red, yellow});
  EXPECT_EQ(Tint(alarm).g, 1);  // blue, red, yellow after all
}

class EpilogueTest : public episode01_test::LateScenesFixture {};

TEST_F(EpilogueTest, PlaysByItselfAndIsRecordedAsSkipped) {
  SceneObject* p1 = Group("p1", true);
  SceneObject* arm = Prop("scene15_p1tamselarm", Vector3(-220, 60, 0), {"idle", "lower"},
                          Vector2(0, 0), p1);
  for (const char* n : {"scene15_p1tamselbody", "scene15_p1tamselhead", "scene15_p1tamseleyes"})
    Prop(n, Vector3(-200, 0, 0), {}, Vector2(0, 0), p1);
  SceneObject* kelowisp =
      Prop("scene15_p1kelowisp", Vector3(200, -150, 0), {}, Vector2(150, 150), p1);
  Prop("scene15_p1pennoth", Vector3(450, -120, 0), {}, Vector2(150, 150), p1);
  SceneObject* p2 = Group("p2", true);
  Prop("scene15_p2tamsel", Vector3(0, 0, 0), {}, Vector2(0, 0), p2);
  p2->SetActive(false);
  // The scene destroys the first panel when it moves on, so its end is observed through a
  // reference and not through the raw pointer.
  engine::Ref<SceneObject> p1Ref(p1);
  Start<Scene15_Manager>([&](Scene15_Manager& m) {
    m.p1 = p1;
    m.p2 = p2;
  });
  // Tapping a character makes it play, but the timeline below must run on without waiting for any
  // tap.
  Tap(200, -150);
  EXPECT_TRUE(Playing(kelowisp));
  // The waits add up: the arm is lowered by about 3.6 s, the panels have changed by 5.1 s, there
  // is still no record at 10.6 s, and it exists by 12.1 s.
  world.StepSeconds(3.6);
  EXPECT_EQ(Anim(arm), "lower");
  world.StepSeconds(1.5);
  EXPECT_FALSE(p1Ref);
  EXPECT_TRUE(p2->activeSelf());
  world.StepSeconds(5.5);
  EXPECT_TRUE(Records().empty());
  world.StepSeconds(1.5);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].SceneId.value_or(""), "Episode01Scene15");
  EXPECT_TRUE(Records()[0].Skipped);
  EXPECT_EQ(Errors(), 0);
}

}  // namespace

namespace {

// The scenes that place their own pictures by screen class: the machine of scene 11, the
// four Tamsel parts of scene 15 and the tall picture of scene 13 (with its drag limit).
class ScreenClassTest : public episode01_test::LateScenesFixture {
 protected:
  // The resolution is global to the process. Restoring it in the destructor keeps the last case
  // from changing the layout in later tests, also when a check fails.
  ~ScreenClassTest() override { engine::Screen::SetResolution(1280, 800); }
};

struct ScreenCase {
  // The class follows from the ratio: 1024 / 768 is 1.33 and counts as four by three, while 1280 /
  // 800 = 1.6 and 2160 / 1080 = 2 do not.
  int width, height;
  bool fourByThree;
};

TEST_F(ScreenClassTest, FourByThreeScreensMoveThePicturesTheScenesPlace) {
  for (ScreenCase c : {ScreenCase{1024, 768, true}, ScreenCase{1280, 800, false},
                       ScreenCase{2160, 1080, false}}) {
    SCOPED_TRACE(c.width);
    // Has to precede the Start calls, since the pictures are checked straight after them with no
    // frame in between.
    engine::Screen::SetResolution(c.width, c.height);
    // Collects what each round creates, managers included, so that the next round does not meet
    // objects of the same names from this one.
    std::vector<SceneObject*> made;
    SceneObject* p1 = Group("p1", true);
    SceneObject* machinery = Prop("machinery", Vector3(0, 0, 10), {}, Vector2(0, 0), p1);
    auto* s11 = Start<Scene11_Manager>([&](Scene11_Manager& m) { m.p1 = p1; });
    EXPECT_FLOAT_EQ(machinery->transform().localScale().x, c.fourByThree ? 1.2f : 1);
    EXPECT_FLOAT_EQ(machinery->transform().localScale().y, c.fourByThree ? 1.4f : 1);
    EXPECT_FLOAT_EQ(machinery->transform().position().y, c.fourByThree ? 55 : 0);
    made.insert(made.end(), {p1, &s11->sceneObject()});

    SceneObject* q1 = Group("q1", true);
    std::vector<SceneObject*> tamsel;
    for (const char* n : {"scene15_p1tamselarm", "scene15_p1tamselbody", "scene15_p1tamselhead",
                          "scene15_p1tamseleyes"})
      tamsel.push_back(Prop(n, Vector3(-200, 100, 0), {"idle", "lower"}, Vector2(0, 0), q1));
    auto* s15 = Start<Scene15_Manager>([&](Scene15_Manager& m) { m.p1 = q1; });
    // All four parts start at y = 100 and move down together by 130 on a four by three screen,
    // which keeps the figure in one piece.
    for (SceneObject* part : tamsel)
      EXPECT_FLOAT_EQ(part->transform().position().y, c.fourByThree ? -30 : 100) << part->name;
    made.insert(made.end(), {q1, &s15->sceneObject()});

    SceneObject* picture = Prop("P1", Vector3(0, 0, 0), {}, Vector2(1444, 2150));
    auto* s13 = Start<Scene13_Manager>();
    // This is both the place where the picture starts and its upper drag limit, so the 200 upward
    // drag must leave y unchanged.
    const float upper = c.fourByThree ? -160 : -20;
    EXPECT_FLOAT_EQ(picture->transform().position().y, upper);
    Drag(Vector2(0, 0), Vector2(0, 200));  // up: held at the upper limit
    EXPECT_FLOAT_EQ(picture->transform().position().y, upper);
    made.insert(made.end(), {picture, &s13->sceneObject()});

    for (SceneObject* o : made) engine::Destroy(o);
    // Gives the engine a frame to carry out the destruction before the next resolution is set.
    world.Step();
  }
}

}  // namespace
