// The first launch on a fresh data folder, played by its replay script: the intro, the three
// consent canvases, the push question, the profile screen and the home screen; then a second
// launch on the same folder, which shows only the advice canvas and goes straight home.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "engine/video/video_player.h"
#include "frame/date_time.h"
#include "tests/integration/app_run.h"
#include "toolkit/widgets/ui_window.h"

using app_test::AppRun;
using engine::Prefs;
using engine::SceneObject;

namespace {

// What the frames of one run showed, in order of first appearance.
struct Seen {
  std::vector<std::string> steps;
  int introFrames = 0;  // frames in which the intro player showed a decoded frame
  // Drops only consecutive repeats, so calling it every frame is fine: A, A, B, A is kept as A, B,
  // A, and a screen that came back would show up as an extra step.
  void Note(const std::string& step) {
    if (steps.empty() || steps.back() != step) steps.push_back(step);
  }
};

// Called once per frame. Away from SplashScreen the scene name is the step, and the early return
// keeps windows opened in later scenes from being noted as the push panel.
void Look(AppRun& run, Seen& seen) {
  if (run.scene() != "SplashScreen") {
    seen.Note(run.scene());
    return;
  }
  if (SceneObject* intro = SceneObject::Find("Intro"))
    if (auto* player = intro->GetComponent<engine::VideoPlayer>(); player && player->frame() >= 0)
      ++seen.introFrames;
  // Two canvases alive together for two frames would be noted as first, second, first, second, so
  // the exact list expected by the test also requires that they never overlap.
  for (const char* canvas :
       {"GDPRCanvas(Clone)", "AdsConsentCanvas(Clone)", "ARAdviseCanvas(Clone)"})
    if (SceneObject::Find(canvas)) seen.Note(canvas);
  // Any open window counts here; the splash scene is the only place this line is reached.
  if (UIWindow::IsWindowOpen()) seen.Note("PushPanel");
}

double TodayOle() {
  return DateTimeText::OleAutomationDate(std::chrono::system_clock::now());
}

}  // namespace

TEST(FirstLaunch,
     PlaysTheConsentScreensAndPushQuestionThenTheProfileScreenAndOnlyTheAdviceNextTime) {
  // Carries the data folder from the first run to the second. The blocks around the runs end each
  // AppRun before the next one opens the same folder.
  std::string kept;
  {
    AppRun run;
    engine::LogCapture log;
    ASSERT_TRUE(run.world().LoadScene("SplashScreen"));
    ASSERT_TRUE(engine::InputScript::LoadFile(
        (app_test::kRoot / "demo_content/scene_scripts/first_launch.jsonl").string()));
    Seen seen;
    // The frame limit turns a stuck script into a failure below instead of an endless loop, and
    // stepping singly lets Look see every frame.
    for (int frame = 0; frame < 1100 && engine::InputScript::isPlaying(); ++frame) {
      run.Step();
      Look(run, seen);
    }
    EXPECT_FALSE(engine::InputScript::isPlaying()) << "the script did not play out";
    EXPECT_GT(seen.introFrames, 60) << "the intro clip was not shown";
    EXPECT_EQ(seen.steps, (std::vector<std::string>{"GDPRCanvas(Clone)", "AdsConsentCanvas(Clone)",
                                                    "ARAdviseCanvas(Clone)", "PushPanel",
                                                    "ProfileScreen", "HomeScreen"}));
    EXPECT_EQ(Prefs::GetString("GDPRVersionDate"), "05/03/2021");
    // The default of -1 is neither answer, so a key that was never written fails instead of
    // passing as a choice.
    EXPECT_EQ(Prefs::GetInt("AdsConsentStatus", -1), 1);
    EXPECT_EQ(Prefs::GetInt("PushQuestion", 0), 1);
    EXPECT_EQ(Prefs::GetInt("PushNotificationsEnabled", -1), 1);
    EXPECT_TRUE(DateTimeText::ParseSortable(Prefs::GetString("LastOpenTime")).has_value());
    // Dates of this size, between 32768 and 65536 days, are stored as floats in steps of 1/256
    // day, about 5.6 minutes. The comparison allows four such steps, so the time spent playing the
    // script does not matter.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("LastOpenDate", 0), static_cast<float>(TodayOle()));
    EXPECT_FALSE(Prefs::HasKey("SpecialGiftEnabled"));
    EXPECT_EQ(Prefs::GetString("ActiveProfileInfoName"), "Zibbo");
    EXPECT_EQ(AppRun::Events(),
              (std::vector<std::string>{"PushNotification:Activate:StartScreen",
                                        "Profile:Creation", "Profile:ChangeAge"}));
    {
      ProfileInfo* zibbo = Singleton<ProfileManager>::Instance()->GetSelectedProfile();
      ASSERT_NE(zibbo, nullptr);
      EXPECT_TRUE(zibbo->IsActive);
      EXPECT_EQ(zibbo->Age, 4);
      EXPECT_EQ(zibbo->Name.value_or(""), "Zibbo");
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    // Prints the text of each error, since the count above only tells that there were some.
    for (const auto& line : log.Lines())
      if (line.type == engine::LogType::Error) ADD_FAILURE() << line.message;
    kept = run.KeepDataFolder("zibbo-first-launch");
  }
  // A stored date the second launch must leave alone.
  const float lastOpenDate = [&] {
    // Opens the folder without loading a scene, so the value is read before the second launch can
    // touch it. This AppRun ends with the lambda, ahead of the next one.
    AppRun peek(kept);
    return Prefs::GetFloat("LastOpenDate", 0);
  }();
  {
    AppRun run(kept);
    ASSERT_TRUE(run.world().LoadScene("SplashScreen"));
    Seen seen;
    ASSERT_TRUE(run.world().RunUntil([&] {
      // Looking inside the condition records the steps while waiting; the same canvas noted again
      // by the later wait adds no second entry.
      Look(run, seen);
      return SceneObject::Find("ARAdviseCanvas(Clone)") != nullptr;
    }));
    run.Step(30);
    ASSERT_TRUE(engine::InputScript::TapAt("Close"));
    ASSERT_TRUE(run.world().RunUntil([&] {
      Look(run, seen);
      return run.scene() == "HomeScreen";
    }));
    EXPECT_EQ(seen.steps, (std::vector<std::string>{"ARAdviseCanvas(Clone)", "HomeScreen"}));
    // Compared exactly, unlike the first launch's check against the clock, because the stored
    // value itself must come back unchanged.
    EXPECT_EQ(Prefs::GetFloat("LastOpenDate", 0), lastOpenDate);
    EXPECT_TRUE(AppRun::Events().empty()) << "the push question was asked again";
  }
  // Comes after the block so the second run has let go of the folder before it is deleted.
  std::filesystem::remove_all(kept);
}
