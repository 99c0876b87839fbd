// Episode 1's scenes 01 to 06 one by one under the host, by scripted input: the behaviours
// a scripted playthrough does not reach (the gestures that must not count, the timings
// that must not be cut short, the layout fixes and the bounds of the drags).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "episodes/episode01/scene02.h"
#include "episodes/episode01/scene03_04.h"
#include "episodes/episode01/scene05_06.h"
#include "frame/profiles/profile_manager.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "scene_engine/scene_manager_base.h"
#include "tests/episodes/episode01_fixture.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace {

using engine::Vector3;

class Episode01SceneTest : public Episode01Test {
 protected:
  void Open(const std::string& templateName) {
    BuildScenes({templateName});
    OpenHost();
    StartTemplate(templateName);
    ASSERT_TRUE(WaitForScene(0));
  }
  std::string Animation(const char* name) {
    auto* animator = Object(name)->GetComponent<SpriteAnimator>();
    return animator ? animator->CurrentAnimationName() : "";
  }
  Vector3 Scale(const char* name) { return Object(name)->transform().localScale(); }
  Vector3 Position(const char* name) { return Object(name)->transform().position(); }
  bool Play(const std::string& lines) { return PlayScriptText(lines); }
  std::string TapAt(float x, float y) {
    engine::Vector2 p = ScreenOf(x, y);
    return R"({"tap": [)" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]}\n";
  }
};

// ---- scene 01

TEST_F(Episode01SceneTest, Scene01SwipesOtherThanDownOnlySpringKelowispBack) {
  Open("Scene01");
  for (const char* by : {"[0, 200]", "[200, 0]"}) {
    SCOPED_TRACE(by);
    const int good = Scene()->goodTaps();
    const int missed = Scene()->missedTaps();
    ASSERT_TRUE(Play(std::string(R"({"drag": "Kelowisp", "by": )") + by + R"(, "frames": 10})" "\n"));
    EXPECT_EQ(Scale("Kelowisp"), Vector3(1, 1, 1));
    EXPECT_EQ(Animation("Kelowisp"), "sleep");
    // The squash swipe takes its end (and, the first time, the update that moves its
    // squash from the tap pose back to rest); the other updates are misses. No wake-up.
    EXPECT_GE(Scene()->goodTaps(), good + 1);
    EXPECT_LE(Scene()->goodTaps(), good + 2);
    EXPECT_GE(Scene()->missedTaps(), missed + 7);
    EXPECT_EQ(Scene()->mainTaps(), 0);
  }
}

TEST_F(Episode01SceneTest, Scene01DownwardSlideSquashesWithTheFingerBeforeTheWakeUp) {
  Open("Scene01");
  // Finger down on Kelowisp and slid down a little: less than the whole squash, twice as
  // much across as down.
  engine::Vector2 at = ScreenOf(260, -110);
  auto touch = [&](const char* phase, float dy) {
    return std::string(R"({"touch": ")") + phase + R"(", "at": [)" + std::to_string(at.x) +
           ", " + std::to_string(at.y - dy) + "]}\n";
  };
  ASSERT_TRUE(Play(touch("down", 0) + touch("move", 20) + touch("move", 40) + touch("move", 50)));
  Vector3 squashed = Scale("Kelowisp");
  EXPECT_LT(squashed.x, 1);
  EXPECT_GT(squashed.x, 0.8f);
  EXPECT_NEAR(1 - squashed.x, 2 * (1 - squashed.y), 1e-4);
  // Lifted further down, well past the tap's reach: the swipe ends and wakes him.
  ASSERT_TRUE(Play(touch("move", 120) + touch("move", 200) + touch("up", 200)));
  world.Step();
  EXPECT_EQ(Scale("Kelowisp"), Vector3(1, 1, 1));
  EXPECT_EQ(Animation("Kelowisp"), "wakeup");
}

TEST_F(Episode01SceneTest, Scene01SpokenNameWakesOnceAndATapSquashSpringsBack) {
  Open("Scene01");
  ASSERT_TRUE(Play(R"({"say": "KELOWISP"})" "\n"));
  world.Step();
  EXPECT_EQ(Animation("Kelowisp"), "wakeup");
  EXPECT_EQ(Scene()->mainTaps(), 1);
  const int missed = Scene()->missedTaps();
  ASSERT_TRUE(Play(R"({"say": "zibbo"})" "\n"));
  world.Step();
  EXPECT_EQ(Scene()->missedTaps(), missed + 1);
  // Kelowisp can still be squashed while the scene ends; he grows back past 1 and stops.
  ASSERT_TRUE(Play(R"({"tap": "Kelowisp"})" "\n"));
  EXPECT_LT(Scale("Kelowisp").x, 0.9f);
  world.Step(20);
  EXPECT_GE(Scale("Kelowisp").x, 1.0f);
  EXPECT_LT(Scale("Kelowisp").x, 1.05f);
  EXPECT_EQ(Scale("Kelowisp").x, Scale("Kelowisp").y);
}

TEST_F(Episode01SceneTest, Scene01AgeColumns) {
  Open("Scene01");
  const ChildPerformanceSettings& s = Scene()->performanceSettings();
  struct Case {
    int age;
    float interactivity, lo, hi;
  } cases[] = {{-1, 0, 30, 35}, {2, 3, 12, 45}, {3, 0, 10, 35}, {4, 0, 10, 35}, {5, 0, 30, 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    EXPECT_EQ(s.InteractivityBonus.Evaluate(c.age), c.interactivity);
    EXPECT_EQ(s.CoordinationMinDuration.Evaluate(c.age), c.lo);
    EXPECT_EQ(s.CoordinationMaxDuration.Evaluate(c.age), c.hi);
  }
}

// ---- scene 02 and its earlier variant

std::vector<std::string> StainStrips() {
  std::vector<std::string> names;
  for (auto* r : engine::FindObjectsOfType<SpriteStripRenderer>())
    if (r->sceneObject().name.find("(Clone)") != std::string::npos ||
        r->sceneObject().name.find("screen") != std::string::npos)
      if (r->sceneObject().activeInHierarchy()) names.push_back(r->spriteStripName);
  return names;
}

TEST_F(Episode01SceneTest, Scene02CharactersAnswerUntilThePaintingStartsThenEveryTapSplashes) {
  Open("Scene02");
  ASSERT_TRUE(Play(R"({"tap": "kelowisp"})" "\n"));
  EXPECT_EQ(Scene()->goodTaps(), 1);
  EXPECT_EQ(Scene()->mainTaps(), 0);
  ASSERT_TRUE(Play(R"({"wait": 3.2})" "\n" R"({"tap": "stainsrosefloor"})" "\n"
                   R"({"tap": "kelowisp"})" "\n" R"({"tap": "stainsrosefloor"})" "\n"));
  // The floor stain's own splash, then two taps that splash rose where they land.
  EXPECT_EQ(Scene()->mainTaps(), 3);
  std::vector<std::string> strips = StainStrips();
  ASSERT_EQ(strips.size(), 3u);
  for (const std::string& s : strips) EXPECT_EQ(s, "Scene02_stainsrosecreen");
  EXPECT_TRUE(Object("bg")->GetComponent<SpriteStripRenderer>()->isBlackWhite);
}

TEST_F(Episode01SceneTest, Scene02OldSplashesOrangeUntilEverySixthOfTheScreenHoldsOne) {
  Open("Scene02Old");
  ASSERT_TRUE(Play(R"({"wait": 1.4})" "\n" R"({"tap": "kelowisp"})" "\n"
                   R"({"tap": "stainsrosefloor"})" "\n"));
  EXPECT_EQ(Animation("kelowisp"), "goToStains");
  // Five cells painted, all in the screen's top and bottom halves but one cell left.
  std::string taps;
  const int w = engine::Screen::width(), h = engine::Screen::height();
  const float cells[][2] = {{1, 1}, {1, 3}, {3, 1}, {3, 3}, {5, 1}, {5, 3}};
  for (int i = 0; i < 5; ++i)
    taps += R"({"tap": [)" + std::to_string(cells[i][0] * w / 6) + ", " +
            std::to_string(cells[i][1] * h / 4) + "]}\n";
  ASSERT_TRUE(Play(taps + R"({"wait": 0.5})" "\n"));
  EXPECT_TRUE(Records().empty());
  ASSERT_TRUE(Play(R"({"tap": [)" + std::to_string(cells[5][0] * w / 6) + ", " +
                   std::to_string(cells[5][1] * h / 4) + "]}\n"));
  ASSERT_TRUE(WaitForRecords(1));
  EXPECT_EQ(Records().back().SceneId, "Episode01Scene02");
  for (const std::string& s : StainStrips()) EXPECT_EQ(s, "Scene02Old_stainsorangescreen");
}

// ---- scene 03

TEST_F(Episode01SceneTest, Scene03BalloonIsAMissUntilZibboThinks) {
  Open("Scene03");
  EXPECT_FALSE(Object("balloon")->GetComponent<SpriteStripRenderer>()->enabled());
  ASSERT_TRUE(Play(R"({"tap": "balloon"})" "\n"));
  EXPECT_EQ(Scene()->goodTaps(), 0);
  EXPECT_GE(Scene()->missedTaps(), 1);
  ASSERT_TRUE(Play(R"({"tap": "zibbo"})" "\n"));
  EXPECT_TRUE(Object("balloon")->GetComponent<SpriteStripRenderer>()->enabled());
  EXPECT_EQ(Animation("zibbo"), "think_start");
  // Both are 16:9-class placements at 1280 x 800: nothing was moved down.
  EXPECT_EQ(Position("zibbo").y, 0);
}

// ---- scene 04

TEST_F(Episode01SceneTest, Scene04LicksShrinkTheStainByQuartersAndTapsDuringALickMiss) {
  Open("Scene04P1");
  ASSERT_TRUE(Play(R"({"tap": "kelowisp"})" "\n"));
  const int missed = Scene()->missedTaps();
  ASSERT_TRUE(Play(R"({"tap": "stain"})" "\n" R"({"say": "kelowisp"})" "\n"));
  world.Step();
  EXPECT_GT(Scene()->missedTaps(), missed);
  EXPECT_EQ(Scene()->mainTaps(), 1);
  EXPECT_EQ(Scale("stain"), Vector3(1, 1, 1));
  ASSERT_TRUE(Play(R"({"wait": 1.4})" "\n"));
  EXPECT_EQ(Scale("stain"), Vector3(0.75f, 0.75f, 0.75f));
  // The word licks like a tap while the Kelowisp tap is armed.
  ASSERT_TRUE(Play(R"({"say": "kelowisp"})" "\n" R"({"wait": 1.5})" "\n" R"({"tap": "stain"})" "\n"
                   R"({"wait": 1.5})" "\n"));
  EXPECT_EQ(Scale("stain"), Vector3(0.25f, 0.25f, 0.25f));
  ASSERT_TRUE(WaitForRecords(1));
}

TEST_F(Episode01SceneTest, Scene04RaceOneTapRidesASecondThenDismounts) {
  Open("Scene04P2");
  auto* race = dynamic_cast<Scene04p2_Manager*>(Scene());
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(Play(R"({"tap": "zibboandkelo"})" "\n" R"({"wait": 0.5})" "\n"));
  EXPECT_TRUE(race->riding());
  EXPECT_EQ(Animation("zibboandkelo"), "ride");
  ASSERT_TRUE(Play(R"({"wait": 1.0})" "\n"));
  EXPECT_FALSE(race->riding());
  EXPECT_EQ(Animation("zibboandkelo"), "walk");
  EXPECT_NEAR(race->advance(), 100, 5);
  // Dismounted, the pair stands at its walking place and stays there.
  EXPECT_NEAR(Position("zibboandkelo").x, -450 + race->advance(), 0.01);
  const float advance = race->advance();
  world.Step(30);
  EXPECT_EQ(race->advance(), advance);
  // Each scrolling layer keeps at most two pieces alive, named as the first.
  world.Step(600);
  int hills = 0;
  for (auto* p : engine::FindObjectsOfType<Scene04p2Parallax>())
    if (p->sceneObject().name == "hills") ++hills;
  EXPECT_GE(hills, 1);
  EXPECT_LE(hills, 2);
}

// ---- scene 05

TEST_F(Episode01SceneTest, Scene05ATowerTapDuringAGlowRetargetsItAndStillCounts) {
  Open("Scene05");
  auto* tower = dynamic_cast<Scene05_Manager*>(Scene());
  ASSERT_NE(tower, nullptr);
  auto* glow = Object("whiteFade")->GetComponent<Scene05FadeGrowth>();
  ASSERT_TRUE(Play(R"({"tap": "tower"})" "\n" R"({"wait": 1.1})" "\n" R"({"tap": "tower"})" "\n"));
  EXPECT_EQ(tower->towerClicks(), 2);
  EXPECT_TRUE(glow->running());
  EXPECT_EQ(glow->desiredScale, 8);
  // The yellow bird flies once per 1.5 s: a tap in between is a miss.
  ASSERT_TRUE(Play(R"({"tap": "yellowbird"})" "\n"));
  const int missed = Scene()->missedTaps();
  ASSERT_TRUE(Play(R"({"wait": 0.5})" "\n" R"({"tap": "yellowbird"})" "\n"));
  EXPECT_GT(Scene()->missedTaps(), missed);
  ASSERT_TRUE(Play(R"({"wait": 0.5})" "\n" R"({"tap": "tower"})" "\n"));
  EXPECT_EQ(glow->desiredScale, 50);
  EXPECT_EQ(glow->duration, 2);
  ASSERT_TRUE(WaitForRecords(1));
}

// ---- scene 06

TEST_F(Episode01SceneTest, Scene06CloudsSnapWithin60AndLockWithin10) {
  Open("Scene06");
  const Vector3 outline = Position("cloudsroseoutline");
  const Vector3 start = Position("cloudsrose");
  auto dragTo = [&](float x, float y) {
    engine::Vector2 from = ScreenOf(Position("cloudsrose").x, Position("cloudsrose").y);
    engine::Vector2 to = ScreenOf(x, y);
    return R"({"drag": [)" + std::to_string(from.x) + ", " + std::to_string(from.y) +
           R"(], "to": [)" + std::to_string(to.x) + ", " + std::to_string(to.y) +
           R"(], "hold": 10, "frames": 20})" "\n" R"({"wait": 0.2})" "\n";
  };
  // 61 units off: it stays where it was dropped.
  ASSERT_TRUE(Play(dragTo(outline.x + 61, outline.y)));
  EXPECT_NEAR(Position("cloudsrose").x, outline.x + 61, 1.5);
  EXPECT_NE(Position("cloudsrose").x, start.x);
  // 60 off (the drag keeps the grab offset, so aim from where it lies): it snaps and locks.
  ASSERT_TRUE(Play(dragTo(outline.x + 60, outline.y)));
  EXPECT_EQ(Position("cloudsrose").x, outline.x);
  EXPECT_EQ(Position("cloudsrose").y, outline.y);
  const int good = Scene()->goodTaps();
  ASSERT_TRUE(Play(dragTo(0, -300)));
  EXPECT_EQ(Position("cloudsrose").x, outline.x);
  EXPECT_EQ(Scene()->goodTaps(), good);
}

TEST_F(Episode01SceneTest, Scene06LiftDipsThirtyFromWhereverTheGroupStandsThenRises) {
  Open("Scene06");
  engine::SceneObject* group = Object("LiftUpGroup");
  auto* lift = group->GetComponent<Scene06ZibboAndKeloLiftUp>();
  for (float startY : {0.0f, 100.0f}) {
    SCOPED_TRACE(startY);
    group->transform().SetPosition(Vector3(0, startY, 0));
    lift->TriggerLiftUpAnimation();
    float lowest = startY;
    int frames = 0;
    while (lift->running() && frames++ < 600) {
      world.Step();
      lowest = std::min(lowest, group->transform().position().y);
    }
    EXPECT_FALSE(lift->running());
    EXPECT_NEAR(lowest, startY - 30, 6);
    EXPECT_GE(group->transform().position().y, lift->desiredY);
    EXPECT_LT(frames, 120);
  }
}

}  // namespace

namespace {

// The two scenes that place their objects by the screen's shape, once at start.
struct ShapeCase {
  int w, h;
  float dx, dy;
};

class Episode01ScreenShapeTest : public Episode01SceneTest {
 protected:
  void Check(const char* scene, const char* object, Vector3 laid,
             std::initializer_list<ShapeCase> cases) {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    for (const ShapeCase& c : cases) {
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
      BuildScenes({scene});
      OpenHost();
      engine::Screen::SetResolution(c.w, c.h);
      StartTemplate(scene);
      const bool up = WaitForScene(0);
      engine::Screen::SetResolution(w, h);
      ASSERT_TRUE(up);
      EXPECT_FLOAT_EQ(Position(object).x, laid.x + c.dx);
      EXPECT_FLOAT_EQ(Position(object).y, laid.y + c.dy);
    }
  }
};

TEST_F(Episode01ScreenShapeTest, Scene03MovesDownOnlyOnFourThreeScreens) {
  Check("Scene03", "zibbo", Vector3(-150, 0, 0), {{1024, 768, 0, -145}, {1920, 1080, 0, 0}});
}

TEST_F(Episode01ScreenShapeTest, Scene04MovesLeftOnlyOnNineteenNineScreens) {
  Check("Scene04P1", "kelowisp", Vector3(-150, -60, 0),
        {{2160, 1080, -155, 0}, {1920, 1080, 0, 0}});
}

}  // namespace
