// The snowball game from the home screen with its packages served: the tile opens the host,
// the first play shows the intro (skipped with the next button) and the tutorial; the
// trainer is aimed at through the gyroscope and hit, the popup's Ok starts the battle; five
// sessions are played by an oracle that aims every throw (one decoy hit and one throw into
// the ground in the first), each recorded as "SnowballGame"; the fifth ends with the
// next-episode popup, whose Home goes back to the gallery.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/math/random.h"
#include "frame/profiles/profile_manager.h"
#include "minigames/host/minigame_end_tutorial_popup.h"
#include "engine/platform/screen.h"
#include "minigames/snowball/ambience/snow_ambience.h"
#include "scene_engine/behaviours/camera_drag_360.h"
#include "minigames/snowball/battle.h"
#include "minigames/snowball/minigame03_manager.h"
#include "minigames/snowball/opponents.h"
#include "tests/integration/app_run.h"
#include "tests/integration/minigame_tile.h"
#include "tests/support/snowball_aim.h"

namespace {

using app_test::AppRun;
namespace fs = std::filesystem;
using engine::SceneObject;

class SnowballGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A gyroscope, as on a phone: the camera follows the attitudes the test sets.
    ASSERT_TRUE(engine::Input::DeclareSensors(false, true));
    minigame_test::SelectFirstProfileAgedThree();
    engine::Random::InitState(4);
  }

  // Steps frames until the condition holds, for at most `seconds` of wall time.
  bool Until(const std::function<bool()>& condition, double seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (condition()) return true;
      app.Step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return condition();
  }
  // Game time passes.
  void Wait(double gameSeconds) { app.world().StepSeconds(gameSeconds); }
  bool Tap(const std::string& name) {
    if (!engine::InputScript::TapAt(name)) return false;
    app.Step(3);
    return true;
  }

  static Minigame03Manager* Host() { return engine::FindObjectOfType<Minigame03Manager>(); }
  static StateMachine* Battle() { return engine::FindObjectOfType<StateMachine>(); }
  static ResultStar* Stars() {
    SceneObject* pivot = SceneObject::Find("PivotStar");
    return pivot ? pivot->GetComponent<ResultStar>() : nullptr;
  }
  static SceneObject* Camera() { return SceneObject::Find("GameCamera"); }

  // Turns the camera (through the gyroscope) so that a throw lands on `point`, and waits
  // until the camera shows that rotation.
  void Aim(const engine::Vector3& point) {
    SceneObject* camera = Camera();
    ASSERT_NE(camera, nullptr);
    const engine::Quaternion want = snowball_test::AimAt(camera->transform().position(), point);
    engine::InputScript::SetGyroAttitude(snowball_test::AttitudeFor(want));
    ASSERT_TRUE(Until([&] {
      SceneObject* c = Camera();
      return c && engine::Quaternion::Angle(c->transform().rotation(), want) < 0.5f;
    }, 10));
  }
  void Fire() { ASSERT_TRUE(Tap("FireButton")); }
  static engine::Vector3 BodyOf(SceneObject* opponent) {
    return opponent->transform().position() + engine::Vector3(0, -0.3f, 0);
  }
  // Waits for a round's two opponents.
  SceneObject* WaitForRound() {
    SceneObject* target = nullptr;
    EXPECT_TRUE(Until([&] {
      StateMachine* battle = Battle();
      target = battle && battle->go ? battle->opponent.get() : nullptr;
      return target != nullptr;
    }));
    return target;
  }
  // Hits an opponent and waits until the round it ended has been replaced.
  void HitAndWait(SceneObject* opponent, int goodLaunchesAfter) {
    ASSERT_NE(opponent, nullptr);
    Aim(BodyOf(opponent));
    Fire();
    ASSERT_TRUE(Until([&] { return Host()->goodLaunchCount == goodLaunchesAfter; }, 20))
        << "the ball reaches " << opponent->name;
  }
  void PlaySession(bool withMistakes) {
    for (int star = 0; star < 4; ++star) {
      Wait(0.6);  // the previous round's removal and the next round's draws
      SceneObject* target = WaitForRound();
      ASSERT_NE(target, nullptr);
      Minigame03Manager* host = Host();
      if (withMistakes && star == 0) {
        // The decoy first: no star, the round ends and a new one is drawn.
        HitAndWait(Battle()->opponentOther.get(), host->goodLaunchCount + 1);
        EXPECT_EQ(Stars()->numStar, 0);
        EXPECT_EQ(host->wrongTargetCount, 1);
        Wait(0.6);
        target = WaitForRound();
        ASSERT_NE(target, nullptr);
      }
      if (withMistakes && star == 1) {
        // A throw into the snow two metres ahead: a miss.
        Aim(Camera()->transform().position() + Camera()->transform().forward() * 3 +
            engine::Vector3(0, -1.6f, 0));
        Fire();
        ASSERT_TRUE(Until([&] { return host->missedLaunchCount == 1; }, 10));
        Wait(0.6);  // the fire button's cool-down
      }
      HitAndWait(target, host->goodLaunchCount + 1);
    }
  }

  // The gallery's tile: a first tap downloads the game's packages, the second opens it.
  void OpenFromTile() {
    ASSERT_TRUE(app.world().LoadScene("HomeScreen"));
    ASSERT_TRUE(Until([] { return SceneObject::Find("Tile_Minigame03") != nullptr; }));
    ASSERT_TRUE(Tap("Tile_Minigame03"));
    ASSERT_TRUE(Until([] { return BundleInfoMemoryCache::Get("Minigame03").IsDownloaded(); }, 120));
    app.Step(10);
    ASSERT_TRUE(Tap("Tile_Minigame03"));
    ASSERT_TRUE(Until([&] { return app.scene() == "Minigame03MainMenu"; }, 60));
    ASSERT_TRUE(Until([] { return SceneObject::Find("PlayBtn") != nullptr; }));
  }

  AppRun app;
};

TEST_F(SnowballGameTest, TutorialThenFiveSessionsRecordedThenTheNextEpisodePopupAndHome) {
  OpenFromTile();

  // First play: the intro, skipped, then the tutorial.
  ASSERT_TRUE(Tap("PlayBtn"));
  ASSERT_TRUE(Until([] { return Host() && Host()->isPlayingVideo; }, 20));
  Wait(1);
  ASSERT_TRUE(Tap("NextBtn"));
  ASSERT_TRUE(Until([] { return SceneObject::Find("Trainer") != nullptr; }, 30));
  EXPECT_TRUE(Host()->ShowTutorial());
  EXPECT_EQ(Battle(), nullptr) << "a tutorial has no round controller";
  Wait(0.5);
  Aim(BodyOf(SceneObject::Find("Trainer")));
  Fire();
  auto* popup = engine::FindObjectOfType<MinigameEndTutorialPopup>(true);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Until([&] { return popup->IsOpened(); }, 30)) << "the happy clip, then the popup";
  EXPECT_EQ(SceneObject::Find("Trainer"), nullptr);
  const auto& records = ProfileManager::Instance()->GetSelectedProfile()->PlayedGames;
  EXPECT_TRUE(records.empty()) << "a tutorial records nothing";
  Wait(1);
  ASSERT_TRUE(Tap("Ok"));

  // Five sessions; each one ends with the happy clip and the next loads by itself.
  for (int session = 0; session < 5; ++session) {
    SCOPED_TRACE("session " + std::to_string(session + 1));
    ASSERT_TRUE(Until([] { return Battle() != nullptr && Stars() != nullptr; }, 40));
    EXPECT_FALSE(Host()->ShowTutorial());
    PlaySession(session == 0);
    ASSERT_TRUE(Until([&] { return records.size() == static_cast<size_t>(session + 1); }, 10));
  }
  ASSERT_EQ(records.size(), 5u);
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].SceneId, "SnowballGame");
    const float interaction = i == 0 ? 5.0f / 6 : 1;  // five good launches, one miss
    const float recognition = i == 0 ? 0.8f : 1;      // four targets, one decoy
    EXPECT_NEAR(records[i].Interaction, interaction, 1e-5) << i;
    EXPECT_NEAR(records[i].Recognition, recognition, 1e-5) << i;
    EXPECT_GT(records[i].Coordination, 0) << i;
  }
  int plays = 0;
  for (const std::string& e : AppRun::Events()) plays += e == "Minigame03:Play";
  EXPECT_EQ(plays, 1 + 1 + 4) << "the first play, the tutorial's Ok and four replays";

  // The fifth session ends with the next-episode popup; Home goes back to the gallery.
  ASSERT_TRUE(Until([] {
    SceneObject* window = SceneObject::Find("NextWindow");
    return window && window->activeInHierarchy();
  }, 40));
  Wait(1);
  ASSERT_TRUE(Tap("HomeBtn"));
  ASSERT_TRUE(Until([&] { return app.scene() == "HomeScreen"; }, 40));
}

// The host's own rules, each from the gallery's tile.
class SnowballHostTest : public SnowballGameTest {
 protected:
  void OpenHost() { OpenFromTile(); }
  static int Count(const std::string& name) {
    int n = 0;
    for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>())
      n += t->sceneObject().name == name;
    return n;
  }
  static bool Shown(const std::string& name) {
    SceneObject* o = SceneObject::Find(name);
    return o && o->activeInHierarchy();
  }
};

TEST_F(SnowballHostTest, TheIntroPlaysOnlyOnTheFirstPlayAndOnlyItsTapsLeaveMarks) {
  OpenHost();
  ASSERT_TRUE(Tap("PlayBtn"));
  ASSERT_TRUE(Until([] { return Host() && Host()->isPlayingVideo; }, 20));
  engine::InputScript::Tap(engine::Vector2(300, 300));
  app.Step(3);
  ASSERT_EQ(Count("MissTap(Clone)"), 1);
  SceneObject* mark = SceneObject::Find("MissTap(Clone)");
  EXPECT_FLOAT_EQ(mark->transform().position().z, -30);
  ASSERT_TRUE(Tap("NextBtn"));
  ASSERT_TRUE(Until([] { return Host()->content() != nullptr && !Host()->loading(); }, 30));
  Wait(2);
  engine::InputScript::Tap(engine::Vector2(300, 300));
  app.Step(3);
  EXPECT_EQ(Count("MissTap(Clone)"), 0) << "no marks once the intro is over";

  // A second play in the same visit goes straight to the battle.
  Host()->PlayOnClick(false);
  bool intro = false;
  ASSERT_TRUE(Until([&] {
    intro = intro || Host()->isPlayingVideo;
    return Battle() != nullptr;
  }, 30));
  EXPECT_FALSE(intro);
  EXPECT_EQ(Count("minigame03_scene03(Clone)"), 1) << "the first battle object is gone";
}

TEST_F(SnowballHostTest, TheSceneListEndsAtTheClipPackageAndABackDuringTheIntroLoadsOnce) {
  OpenHost();
  ASSERT_TRUE(Tap("PlayBtn"));
  ASSERT_TRUE(Until([] { return Host() && Host()->isPlayingVideo; }, 20));
  // The back key during the intro opens the next-episode popup; its Replay starts a new load
  // that takes over from the one waiting in the intro.
  engine::InputScript::KeyPress(engine::KeyCode::Escape);
  ASSERT_TRUE(Until([] { return Shown("NextWindow"); }, 10));
  Wait(1);
  ASSERT_TRUE(Tap("ReplayBtn"));
  ASSERT_TRUE(Until([] { return Host()->isPlayingVideo; }, 20));
  ASSERT_TRUE(Tap("NextBtn"));
  ASSERT_TRUE(Until([] { return Host()->content() != nullptr && !Host()->loading(); }, 30));
  Wait(3);
  EXPECT_EQ(Count("minigame03_scene03(Clone)"), 1);
  EXPECT_FALSE(Host()->loading());

  // The next scene after the battle would be the clip package: the list ends there.
  engine::LogCapture log;
  Host()->LoadNextScene();
  ASSERT_TRUE(Until([] { return Shown("NextWindow"); }, 20));
  EXPECT_FALSE(log.Contains("LoadScene index: 1"));
}

TEST_F(SnowballHostTest, AMissingBattlePackageShowsTheErrorClearsItsCacheAndGoesHome) {
  // Served from a copy whose battle package goes missing after the tile's download, and
  // gone from the cache too: the load must fetch it again and cannot.
  const fs::path served = fs::temp_directory_path() / ("zibbo-snow-" + std::to_string(getpid()));
  fs::remove_all(served);
  fs::copy(app_test::DemoContent(), served, fs::copy_options::recursive);
  ConnectionInfo::SetContentUrl("file://" + served.string() + "/", false);
  OpenHost();
  const std::string cached = engine::Paths::PersistentDataPath() + "/Bundles/minigame03_scene03";
  ASSERT_TRUE(fs::exists(cached));
  fs::remove(served / "minigame03_scene03.bundle");
  fs::remove_all(cached);
  std::string shown;
  HostLinks::showErrorPanel = [&](const std::string& key) { shown = key; };
  HostLinks::isErrorPanelOpen = [] { return false; };
  ASSERT_TRUE(Tap("PlayBtn"));
  ASSERT_TRUE(Until([] { return Host() && Host()->isPlayingVideo; }, 20));
  ASSERT_TRUE(Tap("NextBtn"));
  ASSERT_TRUE(Until([&] { return app.scene() == "HomeScreen"; }, 60));
  EXPECT_EQ(shown, "ErrorMessage");
  EXPECT_FALSE(fs::exists(cached));
  HostLinks::ResetForTests();
  fs::remove_all(served);
}

// On a desktop there is no gyroscope: the camera turns by one-finger drags off the controls
// and by the arrow keys. The trainer is aimed at by a drag and hit, the popup's Ok starts
// the battle, and there the arrow keys and a drag turn the camera.
class SnowballDragLookTest : public SnowballGameTest {
 protected:
  void SetUp() override {
    minigame_test::SelectFirstProfileAgedThree();
    engine::Random::InitState(4);
  }
  static AcceleroGyro* Look() {
    SceneObject* camera = Camera();
    auto* look = camera ? camera->GetComponent<AcceleroGyro>() : nullptr;
    return look && look->isActiveAndEnabled() ? look : nullptr;
  }
  // Drags from a point clear of the controls, by as much as turns the camera to `want`.
  void DragTo(const engine::Quaternion& want) {
    AcceleroGyro* look = Look();
    ASSERT_NE(look, nullptr);
    const engine::Vector3 e = want.eulerAngles();
    auto signedAngle = [](float a) { return a > 180 ? a - 360 : a; };
    const float dx = (signedAngle(e.y) - signedAngle(look->yaw())) /
                     AcceleroGyro::kDragYawPerWidth * engine::Screen::width();
    const float dy = -(signedAngle(e.x) - look->pitch()) / AcceleroGyro::kDragPitchPerHeight *
                     engine::Screen::height();
    const engine::Vector2 from(300, 300);
    engine::InputScript::Drag(from, from + engine::Vector2(dx, dy), 12);
    app.Step(16);
    EXPECT_LT(engine::Quaternion::Angle(Camera()->transform().rotation(), want), 0.5f);
  }
};

TEST_F(SnowballDragLookTest, TheTrainerIsAimedAtByADragAndTheBattleTurnsByKeysAndDrags) {
  OpenFromTile();
  ASSERT_TRUE(Tap("PlayBtn"));
  ASSERT_TRUE(Until([] { return Host() && Host()->isPlayingVideo; }, 20));
  Wait(1);
  ASSERT_TRUE(Tap("NextBtn"));
  ASSERT_TRUE(Until([] { return SceneObject::Find("Trainer") != nullptr && Look(); }, 30));
  EXPECT_FALSE(engine::Input::gyro().supported) << "a desktop has no gyroscope";
  EXPECT_FALSE(Camera()->GetComponent<gyro2>()->isActiveAndEnabled());
  Wait(0.5);
  DragTo(snowball_test::AimAt(Camera()->transform().position(),
                              BodyOf(SceneObject::Find("Trainer"))));
  Fire();
  auto* popup = engine::FindObjectOfType<MinigameEndTutorialPopup>(true);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Until([&] { return popup->IsOpened(); }, 30)) << "the trainer was hit";
  Wait(1);
  ASSERT_TRUE(Tap("Ok"));

  ASSERT_TRUE(Until([] { return Battle() != nullptr && Look(); }, 40));
  Wait(1);
  // Right arrow for half a second: 30 degrees to the right.
  float yaw = Look()->yaw();
  engine::InputScript::KeyDown(engine::KeyCode::RightArrow);
  Wait(0.5);
  engine::InputScript::KeyUp(engine::KeyCode::RightArrow);
  app.Step(2);
  EXPECT_NEAR(Look()->yaw() - yaw, 30, 1);
  // A quarter-width drag to the left: 22.5 degrees back.
  yaw = Look()->yaw();
  engine::InputScript::Drag({300, 300}, {300 - engine::Screen::width() / 4.0f, 300}, 12);
  app.Step(16);
  EXPECT_NEAR(Look()->yaw() - yaw, -22.5f, 0.5f);
  // The battle's target is hit through a drag.
  SceneObject* target = WaitForRound();
  ASSERT_NE(target, nullptr);
  const int good = Host()->goodLaunchCount;
  DragTo(snowball_test::AimAt(Camera()->transform().position(), BodyOf(target)));
  Fire();
  EXPECT_TRUE(Until([&] { return Host()->goodLaunchCount == good + 1; }, 20));
  EXPECT_TRUE(ProfileManager::Instance()->GetSelectedProfile()->PlayedGames.empty())
      << "no session has ended";
}

}  // namespace
