// The splash screen's own rules on the shipped first scene: the gift after a long absence,
// the push question answered by the back key, and the start that goes on without an intro
// or with a stored time that is no time, but stops when a consent screen cannot be shown.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/input/input.h"
#include "frame/application_management/gdpr_settings.h"
#include "frame/date_time.h"
#include "tests/integration/app_run.h"
#include "toolkit/widgets/ui_window.h"

using app_test::AppRun;
using engine::LogCapture;
using engine::LogType;
using engine::Prefs;
using engine::SceneObject;

namespace {

// Every consent already given: only the advice canvas stands before the push question.
void ConsentGiven() {
  // Callers run this before they load the scene, so the values are already stored when the start
  // reads them.
  Prefs::SetString("GDPRVersionDate", "05/03/2021");
  Prefs::SetInt("AdsConsentStatus", 1);
}

}  // namespace

// The limit is strict: 97 hours away gives the gift, 96 hours, which is exactly four days, does
// not. The clock is pinned, so the age of the stored time is exact to the second.
TEST(SplashScreen, TheGiftComesOnlyAfterMoreThanFourDaysAway) {
  const auto now = *DateTimeText::ParseSortable("2026-06-15T12:00:00");
  using std::chrono::hours;
  struct Case {
    const char* name;
    // Empty means that the key is not written at all, which is a different case from a stored text
    // that cannot be parsed.
    std::optional<std::string> stored;
    bool gift;
  } cases[] = {
      {"first start", std::nullopt, false},
      {"four days and an hour", DateTimeText::FormatSortable(now - hours(97)), true},
      {"exactly four days", DateTimeText::FormatSortable(now - hours(96)), false},
      {"a stored time that is no time", "last Tuesday", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppRun run;
    SplashScreenManager::clockForTests = [now] { return now; };
    if (c.stored) Prefs::SetString("LastOpenTime", *c.stored);
    LogCapture log;
    ASSERT_TRUE(run.world().LoadScene("SplashScreen"));
    run.Step();
    EXPECT_EQ(Prefs::HasKey("SpecialGiftEnabled"), c.gift);
    // The stored time is replaced in every case, also when the old one was unreadable, so the next
    // absence is measured from this start.
    EXPECT_EQ(Prefs::GetString("LastOpenTime"), "2026-06-15T12:00:00");
    // An empty optional never equals a text, so the first start expects no warning. Only the
    // unreadable text may cause one.
    EXPECT_EQ(log.Contains(LogType::Warning, "LastOpenTime"), c.stored == "last Tuesday");
    // The start goes on in every case.
    EXPECT_TRUE(run.RunUntilFound("GDPRCanvas(Clone)"));
  }
}

TEST(SplashScreen, TheBackKeyAnswersThePushQuestionWithNo) {
  AppRun run;
  ConsentGiven();
  ASSERT_TRUE(run.world().LoadScene("SplashScreen"));
  ASSERT_TRUE(run.RunUntilFound("ARAdviseCanvas(Clone)"));
  run.Step(20);
  ASSERT_TRUE(engine::InputScript::TapAt("Close"));
  ASSERT_TRUE(run.world().RunUntil([] { return UIWindow::IsWindowOpen(); }, 60));
  EXPECT_EQ(Prefs::GetInt("PushQuestion", 0), 1) << "stored before the answer";
  run.Step(30);
  engine::InputScript::KeyPress(engine::KeyCode::Escape);
  ASSERT_TRUE(run.RunUntilScene("ProfileScreen"));
  // The default of -1 tells a stored No, which is 0, from an answer that was never stored.
  EXPECT_EQ(Prefs::GetInt("PushNotificationsEnabled", -1), 0);
  EXPECT_EQ(AppRun::Events(),
            (std::vector<std::string>{"PushNotification:Deactivate:StartScreen"}));
}

// In the missing case not even the streaming folder is created; in the other the file exists but
// holds plain text. Both must end the same way, with one error and the consent canvas on screen.
TEST(SplashScreen, AMissingOrUnreadableIntroClipIsLoggedOnceAndTheStartGoesOn) {
  for (const bool unreadable : {false, true}) {
    SCOPED_TRACE(unreadable ? "unreadable" : "missing");
    AppRun run;
    const std::string dir = run.world().dataDir() + "/streaming";
    if (unreadable) {
      std::filesystem::create_directories(dir + "/Intro");
      // The stream is a temporary, so the file is written out and closed at the end of this
      // statement, before the scene tries to open it.
      std::ofstream(dir + "/Intro/Zibbo_logo.mp4") << "not a video at all";
    }
    engine::Paths::SetStreamingAssetsPath(dir);
    LogCapture log;
    ASSERT_TRUE(run.world().LoadScene("SplashScreen"));
    EXPECT_TRUE(run.RunUntilFound("GDPRCanvas(Clone)", 120));
    // This counts errors of every kind, so any second error during the start fails here; the next
    // check ties the single one to the clip.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Intro/Zibbo_logo.mp4"));
  }
}

TEST(SplashScreen, AConsentScreenThatCannotBeShownStopsTheStartOnTheSplash) {
  using namespace BrasswickStudios::ApplicationManagement;
  AppRun run;
  ASSERT_TRUE(run.world().LoadScene("SplashScreen"));
  // The prefab is cleared after the load but before the next frame is stepped, so the chain finds
  // none when it reaches the consent screen.
  ApplicationManager::CurrentEnvironment()->GetCustomSettings<GDPRSettings>()->gdprCanvasPrefab =
      nullptr;
  LogCapture log;
  // The test expects that nothing more happens, so there is no condition to wait for. The frames
  // simply give the chain time to go on if it wrongly would.
  run.Step(600);
  EXPECT_TRUE(
      log.Contains(LogType::Error,
                   "Impossible to show GDPRCanvas: GDPRCanvasPrefab in the GDPRSettings is null"));
  EXPECT_EQ(run.scene(), "SplashScreen");
  EXPECT_FALSE(UIWindow::IsWindowOpen()) << "the push question came although the start stopped";
  EXPECT_EQ(SceneObject::Find("AdsConsentCanvas(Clone)"), nullptr);
}

TEST(SplashScreen, TheFirstSceneLeavesStartingTheChainToTheSplash) {
  AppRun run;
  ASSERT_TRUE(run.world().LoadScene("SplashScreen"));
  for (auto* manager : engine::FindObjectsOfType<
           BrasswickStudios::ApplicationManagement::ApplicationStartingManager>(true))
    EXPECT_FALSE(manager->initializeOnStart)
        << "it would start the chain before the splash listens";
}
