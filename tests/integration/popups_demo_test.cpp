// The popups demo: the details popup of an episode (slideshow in real time while game time
// stands still, the Credits and Info tabs, Back, play with the tutorial from a popup without
// an instructions page), of a coming-soon teaser (no play or tab buttons), and the
// end-of-content popup (Close stays, Play next fetches the next tile and names its scene,
// Home during the download goes home while the download goes on).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "content/downloader.h"
#include "content/popups/details_panel_logic.h"
#include "content/popups/next_episode_panel_logic.h"
#include "demo_content/scene_support/demo_popup_menu.h"
#include "engine/render/sprite.h"
#include "engine/storage/files.h"
#include "engine/ui/text.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "tests/integration/app_run.h"
#include "tests/integration/minigame_tile.h"

using app_test::AppRun;
using engine::SceneObject;

namespace {

class PopupsDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.world().LoadScene("PopupsDemo"));
    run.Step(70);
    menu = SceneObject::Find("DemoCanvas")->GetComponent<DemoPopupMenu>();
    ASSERT_NE(menu, nullptr);
  }
  // Steps frames, a little wall time apart (downloads run on threads of their own), until
  // the condition holds or `seconds` of wall time have gone by.
  bool Until(const std::function<bool()>& condition, double seconds = 60) {
    return minigame_test::WaitFor(run, condition, seconds);
  }
  bool Tap(const std::string& name) {
    run.Step(20);
    return engine::InputScript::TapAt(name);
  }
  DetailsPanelLogic* Details() { return menu->details.get(); }
  NextEpisodePanelLogic* Next() { return menu->next.get(); }
  std::string Picture() {
    auto* icon = SceneObject::Find("PreviewIcon")->GetComponent<engine::ui::Image>();
    return icon->sprite ? icon->sprite->name : "";
  }
  bool Shown(const std::string& name) { return SceneObject::Find(name) != nullptr; }
  std::string LastOutcome() { return menu->outcomes.empty() ? "" : menu->outcomes.back(); }

  AppRun run;
  DemoPopupMenu* menu = nullptr;
};

TEST_F(PopupsDemo, DetailsSlideshowTabsBackAndPlayWithTheTutorial) {
  ASSERT_TRUE(Tap("Info"));
  ASSERT_TRUE(Until([&] { return Details()->IsOpened() && !Details()->isOpening; }));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(SceneObject::Find("TileTitle")->GetComponent<engine::ui::Text>()->text,
            "ANT HILL ADVENTURE");
  // Three pictures step every 3 s of real time while game time stands still; the first
  // interval is skipped after the opening's refresh.
  std::vector<std::string> pictures{Picture()};
  for (int step = 0; step < 3; ++step) {
    run.world().StepSeconds(3.0);
    pictures.push_back(Picture());
  }
  EXPECT_EQ(pictures, (std::vector<std::string>{"InteractiveEpisode01Preview1",
                                                "InteractiveEpisode01Preview1",
                                                "InteractiveEpisode01Preview2",
                                                "InteractiveEpisode01Preview3"}));
  EXPECT_TRUE(SceneObject::Find("Dot2")->GetComponent<engine::ui::Toggle>()->isOn());

  // Credits, then Back returns to Info; Back again closes with false and the Back event.
  ASSERT_TRUE(Tap("CreditsBtn"));
  run.Step(2);
  EXPECT_TRUE(Shown("CreditsPanel"));
  EXPECT_EQ(SceneObject::Find("CredColumn1")->GetComponent<engine::ui::Text>()->text,
            "Story: Ada Pine");
  ASSERT_TRUE(Tap("Back"));
  run.Step(2);
  EXPECT_TRUE(Shown("InfoPanel"));
  EXPECT_TRUE(Details()->IsOpened());
  ASSERT_TRUE(Tap("Back"));
  ASSERT_TRUE(Until([&] { return !Details()->IsOpened(); }));
  EXPECT_EQ(LastOutcome(), "details:false");
  const auto events = AppRun::Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "MainMenu:Popup:Back:InteractiveEpisode01"),
            events.end());

  // Without an instructions page the Instruction button plays with the tutorial.
  ASSERT_TRUE(Tap("Info"));
  ASSERT_TRUE(Until([&] { return Details()->IsOpened() && !Details()->isOpening; }));
  ASSERT_TRUE(Tap("InstructionBtn"));
  ASSERT_TRUE(Until([&] { return !Details()->IsOpened(); }));
  EXPECT_EQ(LastOutcome(), "details:true:tutorial");
}

TEST_F(PopupsDemo, AComingSoonTeaserShowsNoPlayOrTabButtons) {
  ASSERT_TRUE(Tap("InfoSoon"));
  ASSERT_TRUE(Until([&] { return Details()->IsOpened() && !Details()->isOpening; }));
  for (const char* hidden : {"Play", "InfoBtn", "CreditsBtn", "InstructionBtn", "Dot0"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  EXPECT_TRUE(Shown("Back"));
  EXPECT_EQ(Picture(), "ComingSoon01Preview1") << "one picture, shown without dots";
}

TEST_F(PopupsDemo, EndPopupClosePlayNextAndHomeDuringTheDownload) {
  ASSERT_TRUE(Tap("End"));
  ASSERT_TRUE(Until([&] { return Next()->IsOpened() && !Next()->isOpening; }));
  EXPECT_EQ(SceneObject::Find("NextEpisodeTitle")->GetComponent<engine::ui::Text>()->text,
            "MOON SONG CARTOON");
  ASSERT_TRUE(Tap("CloseBtn"));
  ASSERT_TRUE(Until([&] { return !Next()->IsOpened(); }));
  EXPECT_EQ(LastOutcome(), "next:TapOut");

  // Play next: the buttons but Home go, the bar waits 5 s of real time, then the download;
  // Home during it closes with Home and the download goes on.
  ASSERT_TRUE(Tap("End"));
  ASSERT_TRUE(Until([&] { return Next()->IsOpened() && !Next()->isOpening; }));
  engine::LogCapture log;
  ASSERT_TRUE(Tap("PlayNext"));
  bool hidden = Until([&] { return !Shown("PlayNext"); });
  if (!hidden) for (auto& l : log.Lines()) std::cerr << l.message << "\n";
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(Shown("ReplayBtn"));
  EXPECT_TRUE(Shown("HomeBtn"));
  EXPECT_TRUE(Shown("Preloader"));
  EXPECT_FALSE(Next()->CanClose()) << "no closing by a tap outside while it fetches";
  ASSERT_TRUE(Until([&] { return Downloader::IsDownloading("Cartoon01Title"); }))
      << "the download starts after 5 s of real time";
  engine::InputScript::TapAt("HomeBtn");
  ASSERT_TRUE(Until([&] { return !Next()->IsOpened(); }));
  EXPECT_EQ(LastOutcome(), "next:Home");
  EXPECT_TRUE(Downloader::IsDownloading("Cartoon01Title")) << "the download goes on";
  ASSERT_TRUE(Until([&] { return !Downloader::GetExisting("Cartoon01Title"); }));
  EXPECT_TRUE(engine::Files::FileExists(engine::Paths::PersistentDataPath() +
                                        "/Bundles/Cartoon01/info.txt"));

  // Now the next tile is on the device: Play next closes at once with its scene.
  ASSERT_TRUE(Tap("End"));
  ASSERT_TRUE(Until([&] { return Next()->IsOpened() && !Next()->isOpening; }));
  ASSERT_TRUE(Tap("PlayNext"));
  ASSERT_TRUE(Until([&] { return !Next()->IsOpened(); }));
  EXPECT_EQ(LastOutcome(), "next:PlayNext:Cartoon01MainMenu");
}

}  // namespace
