// The home screen against the demo content, served over file://, the loopback test server
// and nginx: the grid is built from the HomeConfig package, a tile tap downloads its packages
// in the background (bar, "info.txt" last, blink), a second tap asks for its scene, the gift
// downloads and plays, and Escape then Ok quits. Then the faults: a package answered with
// 500, cut off or replaced by an error page served as 200, and a catalogue that lacks a
// tile's key.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "content/bundles_data_manager.h"
#include "content/connection_info.h"
#include "content/bundles_manager.h"
#include "content/gallery/content_gallery_v2.h"
#include "content/gallery/content_tile.h"
#include "content/home_screen_config.h"
#include "engine/core/transform.h"
#include "engine/platform/application.h"
#include "engine/storage/files.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/nginx_server.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/video/full_screen_movie.h"
#include "frame/plugin/media_player_plugin.h"
#include "parental/profile_screen_popup_logic.h"
#include "tests/integration/app_run.h"
#include "tests/integration/minigame_tile.h"
#include "toolkit/widgets/preloader.h"
#include "toolkit/widgets/ui_window.h"

using app_test::AppRun;
using engine::Prefs;
using engine::SceneObject;

namespace {

namespace fs = std::filesystem;

enum class Server { File, Http, Nginx };

// A copy of the demo content served one way, and the app pointed at it.
class Served {
 public:
  explicit Served(Server kind, const std::string& tag) {
    folder_ = fs::temp_directory_path() / ("zibbo-gallery-" + tag + "-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::copy(app_test::DemoContent(), folder_, fs::copy_options::recursive);
    if (kind == Server::Http) http_ = std::make_unique<engine::testing::HttpTestServer>(folder_.string());
    if (kind == Server::Nginx) nginx_ = std::make_unique<engine::testing::NginxServer>(folder_.string());
    url_ = http_ ? http_->baseUrl() : nginx_ ? nginx_->baseUrl() : "file://" + folder_.string() + "/";
  }
  ~Served() {
    http_.reset();
    nginx_.reset();
    fs::remove_all(folder_);
  }
  const std::string& url() const { return url_; }
  engine::testing::HttpTestServer* http() { return http_.get(); }
  // Serves other bytes under a file's name until Restore.
  void Replace(const std::string& file, const std::string& text) {
    replaced_ = file;
    fs::copy_file(folder_ / file, folder_ / (file + ".kept"), fs::copy_options::overwrite_existing);
    std::ofstream(folder_ / file, std::ios::binary | std::ios::trunc) << text;
  }
  void Restore() {
    if (replaced_.empty()) return;
    fs::rename(folder_ / (replaced_ + ".kept"), folder_ / replaced_);
    replaced_.clear();
  }
  // Drops the catalogue rows of a key.
  void RemoveFromCatalogue(const std::string& key) {
    const fs::path catalogue = folder_ / "BundlesVersions.txt";
    std::ifstream in(catalogue);
    std::string kept, line;
    while (std::getline(in, line))
      if (line.rfind(key + " ", 0) != 0) kept += line + "\n";
    in.close();
    std::ofstream(catalogue) << kept;
  }

 private:
  fs::path folder_;
  std::string url_;
  std::string replaced_;
  std::unique_ptr<engine::testing::HttpTestServer> http_;
  std::unique_ptr<engine::testing::NginxServer> nginx_;
};

// One launch of the home screen on a fresh data folder, with the content URL given as on the
// command line.
class Home {
 public:
  explicit Home(const std::string& url) { ConnectionInfo::SetContentUrl(url, true); }
  ~Home() { Tollivar::MediaPlayerPlugin::PlayVideoImpl = nullptr; }
  AppRun& run() { return run_; }
  bool Load() {
    return run_.world().LoadScene("HomeScreen") &&
           Until([] { return SceneObject::Find("Tile_Cartoon01") != nullptr; });
  }
  // Downloads run on their own threads in wall time: steps frames, a little wall time
  // apart, until the condition holds or `seconds` of wall time have gone by.
  bool Until(const std::function<bool()>& condition, double seconds = 60) {
    return minigame_test::WaitFor(run_, condition, seconds);
  }
  std::string Cached(const std::string& key, const std::string& file) {
    return engine::Paths::PersistentDataPath() + "/Bundles/" + key + "/" + file;
  }
  static std::string ErrorKey() {
    ErrorPanelManager* manager = ErrorPanelManager::Instance();
    if (!manager || !manager->IsOpened()) return "";
    ErrorPanelLogic* panel = manager->errorPanelWindow.get();
    return panel ? panel->errorMessageResourceKey : "";
  }
  // Closes the error panel with its Ok button.
  bool CloseErrorPanel() {
    run_.Step(30);
    if (!engine::InputScript::TapAt("Ok")) return false;
    return Until([] { return !ErrorPanelManager::Instance()->IsOpened(); });
  }

 private:
  AppRun run_;
};

engine::ui::RectTransform* RectOf(const std::string& name) {
  SceneObject* o = SceneObject::Find(name);
  return o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
}

bool PreloaderShown(const std::string& tile) {
  SceneObject* o = SceneObject::Find(tile);
  auto* t = o ? o->GetComponent<ContentTile>() : nullptr;
  return t && t->preloader && t->preloader->sceneObject().activeInHierarchy();
}

class GalleryRoad : public ::testing::TestWithParam<Server> {};

TEST_P(GalleryRoad, GridDownloadBlinkOpenGiftAndQuit) {
  Served served(GetParam(), "road");
  Home home(served.url());
  // A fresh data folder with one child created and selected, as the profile screen leaves it.
  ProfileManager* store = Singleton<ProfileManager>::Instance();
  store->Initialize();
  for (ProfileInfo& p : store->GetProfiles())
    if (p.UniqueName == "Kelowisp") {
      p.IsActive = true;
      p.Name = "Mia";
      p.Age = 4;
      store->SetSelectedProfile(p);
    }
  store->Save();
  ASSERT_TRUE(home.Load());
  AppRun& run = home.run();
  auto* profileButton = SceneObject::Find("ProfileButton");
  ASSERT_NE(profileButton, nullptr);
  EXPECT_EQ(profileButton->GetComponent<engine::ui::Image>()->sprite,
            profileButton->GetComponent<ProfileButtonHandler>()->kelo)
      << "the home screen shows the selected child";

  // The grid of the eight shown tiles (the bundle tile is dropped), in order, by the formulas.
  SceneObject* content = SceneObject::Find("Content");
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->transform().childCount(), 8);
  EXPECT_EQ(SceneObject::Find("Tile_Bundle01"), nullptr);
  struct Expect {
    const char* tile;
    float x, y, width;
  } expected[] = {{"Tile_InteractiveEpisode01", 471, -300, 922},
                  {"Tile_InteractiveEpisode02", 1182.5f, -300, 461},
                  {"Tile_Cartoon01", 240.5f, -800, 461},
                  {"Tile_ComingSoon01", 1182.5f, -1300, 461}};
  for (const Expect& e : expected) {
    auto* rect = RectOf(e.tile);
    ASSERT_NE(rect, nullptr) << e.tile;
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, e.x) << e.tile;
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, e.y) << e.tile;
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, e.width) << e.tile;
  }
  EXPECT_FLOAT_EQ(RectOf("Content")->sizeDelta().y, 1600);
  EXPECT_FALSE(SceneObject::Find("Loading")) << "the loading indicator goes once the grid is built";
  EXPECT_FALSE(BundleInfoMemoryCache::Get("Cartoon01").IsDownloaded());

  // A tap downloads in the background: the bar shows, the package lands with its version
  // file, and the rebuilt tile pulses.
  ASSERT_TRUE(engine::InputScript::TapAt("Tile_Cartoon01"));
  ASSERT_TRUE(home.Until([] { return PreloaderShown("Tile_Cartoon01"); }));
  ASSERT_TRUE(home.Until([] { return BundleInfoMemoryCache::Get("Cartoon01").IsDownloaded(); }));
  EXPECT_TRUE(engine::Files::FileExists(home.Cached("Cartoon01", "bundle.mp4")));
  EXPECT_TRUE(engine::Files::FileExists(home.Cached("Cartoon01", "info.txt")));
  EXPECT_TRUE(home.Until([] {
    SceneObject* tile = SceneObject::Find("Tile_Cartoon01");
    return tile && tile->transform().localScale().x > 1.02f;
  })) << "the downloaded tile blinks";

  // The second tap opens the cartoon's host scene; then back to the gallery.
  run.Step(10);
  ASSERT_TRUE(engine::InputScript::TapAt("Tile_Cartoon01"));
  ASSERT_TRUE(home.Until(
      [&] { return run.world().stage().activeScene().name == "Cartoon01MainMenu"; }));
  EXPECT_EQ(Prefs::GetInt("Cartoon01_Opened"), 1);
  ASSERT_TRUE(home.Load());
  ASSERT_TRUE(home.Until([] {
    SceneObject* canvas = SceneObject::Find("HomeCanvas");
    auto* gallery = canvas ? canvas->GetComponent<ContentGalleryV2>() : nullptr;
    return gallery && gallery->isEnabled;
  }));

  // The gift: the first tap downloads it, the next one plays it.
  run.Step(30);
  ASSERT_TRUE(engine::InputScript::TapAt("GiftButton"));
  ASSERT_TRUE(home.Until([] { return BundleInfoMemoryCache::Get("Gift01").IsDownloaded(); }));
  EXPECT_EQ(Prefs::GetInt("SpecialGiftEnabled"), 1);
  EXPECT_TRUE(engine::Files::FileExists(home.Cached("Gift01", "info.txt")));
  run.Step(10);
  ASSERT_TRUE(engine::InputScript::TapAt("GiftButton"));
  ASSERT_TRUE(home.Until([] { return engine::FullScreenMovie::isPlaying(); }));
  EXPECT_EQ(Prefs::GetInt("Gift01_Opened"), 1);
  ASSERT_TRUE(home.Until([] { return !engine::FullScreenMovie::isPlaying(); }));

  // Escape asks; Ok quits a second later.
  run.Step(30);
  engine::InputScript::KeyPress(engine::KeyCode::Escape);
  ASSERT_TRUE(home.Until([] { return UIWindow::IsWindowOpen(); }));
  run.Step(30);
  ASSERT_TRUE(engine::InputScript::TapAt("Ok"));
  ASSERT_TRUE(home.Until([] { return engine::Application::isQuitting(); }));
  const auto events = AppRun::Events();
  for (const char* e : {"MainMenu:TapTile:Cartoon01", "MainMenu:Quit:Yes"})
    EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e;
}

INSTANTIATE_TEST_SUITE_P(Servers, GalleryRoad,
                         ::testing::Values(Server::File, Server::Http, Server::Nginx),
                         [](const auto& info) {
                           return std::string(info.param == Server::File   ? "File"
                                              : info.param == Server::Http ? "Http"
                                                                           : "Nginx");
                         });

TEST(GalleryFaults, AFailedCutOrBogusPackageShowsErrorMessageLeavesNoVersionFileAndTheTileWorks) {
  struct Case {
    const char* name;
    std::function<void(Served&)> fault;
  } cases[] = {
      {"500", [](Served& s) { s.http()->FailWith("Cartoon01.mp4", 500); }},
      {"cut off", [](Served& s) { s.http()->CutAfter("Cartoon01.mp4", 2000); }},
      {"an error page as 200",
       [](Served& s) { s.Replace("Cartoon01.mp4", "<html>Bad gateway</html>"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Served served(Server::Http, "fail");
    c.fault(served);
    Home home(served.url());
    engine::LogCapture log;
    ASSERT_TRUE(home.Load());
    ASSERT_TRUE(engine::InputScript::TapAt("Tile_Cartoon01"));
    ASSERT_TRUE(home.Until([] { return Home::ErrorKey() == "ErrorMessage"; }));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Cartoon01: the download failed"));
    EXPECT_FALSE(engine::Files::FileExists(home.Cached("Cartoon01", "info.txt")));
    EXPECT_FALSE(BundleInfoMemoryCache::Get("Cartoon01").IsDownloaded());
    EXPECT_FALSE(BundleInfoMemoryCache::Get("Cartoon01").IsDownloading());
    // The tile stays usable: once the server answers, the next tap fetches it.
    ASSERT_TRUE(home.CloseErrorPanel());
    served.http()->Reset();
    served.Restore();
    home.run().Step(120);
    ASSERT_TRUE(engine::InputScript::TapAt("Tile_Cartoon01"));
    EXPECT_TRUE(home.Until([] { return BundleInfoMemoryCache::Get("Cartoon01").IsDownloaded(); }));
    EXPECT_TRUE(engine::Files::FileExists(home.Cached("Cartoon01", "info.txt")));
  }
}

TEST(GalleryFaults, ACatalogueWithoutATilesKeyShowsInternetConnectionRequiredAndComesBackHome) {
  Served served(Server::File, "nokey");
  served.RemoveFromCatalogue("Minigame01Sprites");
  Home home(served.url());
  ASSERT_TRUE(home.run().world().LoadScene("HomeScreen"));
  ASSERT_TRUE(home.Until([] { return Home::ErrorKey() == "InternetConnectionRequired"; }));
  EXPECT_EQ(SceneObject::Find("Tile_Cartoon01"), nullptr) << "no grid before the check ends";
  ASSERT_TRUE(home.CloseErrorPanel());
  home.run().Step(2);
  const auto events = AppRun::Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "Minigame01:Exit"), events.end());
  // The home screen is loaded again and checks again.
  EXPECT_TRUE(home.Until([] { return Home::ErrorKey() == "InternetConnectionRequired"; }));
  EXPECT_EQ(home.run().scene(), "HomeScreen");
}

}  // namespace
