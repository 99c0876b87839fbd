// The download scene over a real content folder: served as file://, by nginx and by the
// loopback test server (which also fails on demand). It fetches every tile's packages,
// leaves each package folder with its version file, mutes all chimes but the last, opens
// the home screen with the teaser still in the configuration, and handles a server that is
// down, fails, cuts off or answers an error page with a clear message.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "content/bundles_data_manager.h"
#include "content/bundles_manager.h"
#include "content/connection_info.h"
#include "content/downloader.h"
#include "content/gallery/content_gallery_v2.h"
#include "content/home_screen_config.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/collider_2d.h"
#include "engine/platform/application.h"
#include "engine/storage/files.h"
#include "engine/storage/prefs.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/nginx_server.h"
#include "engine/ui/text.h"
#include "engine/video/full_screen_movie.h"
#include "frame/plugin/file_system_plugin.h"
#include "tests/integration/app_run.h"

using app_test::AppRun;
using engine::Files;
using engine::LogCapture;
using engine::LogType;
using engine::SceneObject;
namespace fs = std::filesystem;

namespace {

// The demo content folder, read only.
const std::string& ContentFolder() {
  return app_test::DemoContent();
}

// Every process-wide piece of content delivery, as a fresh process has it.
void ResetDelivery(const std::string& contentUrl) {
  BundlesManager::ResetForTests();
  BundlesDataManager::ResetForTests();
  BundleInfoMemoryCache::ResetForTests();
  Tollivar::IO::FileSystemPlugin::SetBasePath("");
  ConnectionInfo::SetContentUrl(contentUrl, true);
}

std::string PackageFolder(const std::string& key) {
  return *BundlesManager::PackageFolder(key);
}

std::string MessageShown() {
  SceneObject* message = SceneObject::Find("Message");
  auto* text = message ? message->GetComponent<engine::ui::Text>() : nullptr;
  return text ? text->text : "";
}

// Steps the world, giving the download threads real time, until the condition holds or
// `seconds` of wall time have gone by.
bool RunUntil(AppRun& run, const std::function<bool()>& done, double seconds = 90) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    run.Step();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return true;
}

// The packages of the tiles the download scene fetches: every tile but the teaser and the
// dropped bundle tile, and the gift.
std::vector<std::string> FetchedKeys() {
  std::vector<std::string> keys;
  for (const char* id : {"InteractiveEpisode01", "InteractiveEpisode02", "Cartoon01",
                         "Minigame01", "Minigame02", "Minigame03", "Minigame04", "Gift01"})
    for (const std::string& key : *BundlesDataManager::GetSceneBundleKeys(id)) keys.push_back(key);
  return keys;
}

enum class Source { File, Nginx };

class DownloadSceneRun : public ::testing::TestWithParam<Source> {};

TEST_P(DownloadSceneRun, FetchesEveryTileThenOpensTheHomeScreenWithTheTeaserStillListed) {
  std::unique_ptr<engine::testing::NginxServer> nginx;
  std::string url = "file://" + ContentFolder() + "/";
  if (GetParam() == Source::Nginx) {
    if (!fs::exists(engine::testing::NginxServer::kBinary)) GTEST_SKIP() << "nginx not installed";
    nginx = std::make_unique<engine::testing::NginxServer>(ContentFolder());
    url = nginx->baseUrl();
  }
  AppRun run;
  ResetDelivery(url);
  LogCapture log;
  ASSERT_TRUE(run.world().LoadScene("DownloadScene"));
  // A tap pops the balloon under the finger: its collider goes off and the pop sounds.
  run.Step(30);
  SceneObject* balloon = SceneObject::Find("Balloon3");
  ASSERT_NE(balloon, nullptr);
  ASSERT_TRUE(engine::InputScript::TapAt("Balloon3"));
  auto* collider = balloon->GetComponent<engine::Collider2D>();
  EXPECT_TRUE(run.world().RunUntil([&] { return !collider->enabled(); }, 10));
  EXPECT_TRUE(SceneObject::Find("PopSound")->GetComponent<engine::AudioSource>()->isPlaying());
  ASSERT_TRUE(RunUntil(run, [&] { return run.scene() == "HomeScreen"; }));

  for (const std::string& key : FetchedKeys()) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(Files::FileExists(PackageFolder(key) + "/info.txt"));
  }
  EXPECT_TRUE(Files::List(BundlesManager::StagingFolder()).empty()) << "nothing left staged";
  EXPECT_EQ(engine::Prefs::GetInt("SpecialGiftEnabled"), 1) << "the configuration has a teaser";
  // Eight tiles (seven and the gift in place of the teaser): the first seven are muted.
  int muted = 0;
  for (const auto& line : log.Lines())
    if (line.message.find("Can not play a disabled audio source") != std::string::npos) ++muted;
  EXPECT_EQ(muted, 7);
  EXPECT_FALSE(log.Contains(LogType::Error, "Finish Errors"));

  // The home screen loads the configuration afresh: the teaser is a tile, the gift is not.
  ContentGalleryV2* gallery = nullptr;
  ASSERT_TRUE(RunUntil(run, [&] {
    gallery = engine::FindObjectOfType<ContentGalleryV2>();
    return gallery && gallery->configuration;
  }));
  bool teaser = false, gift = false;
  for (const TileConfigAsset& tile : gallery->configuration->content) {
    teaser = teaser || TileConfigOf(tile)->contentType == ContentType::ComingSoon;
    gift = gift || TileConfigOf(tile)->contentType == ContentType::Gift;
  }
  EXPECT_TRUE(teaser);
  EXPECT_FALSE(gift);
  EXPECT_TRUE(RunUntil(run, [] { return SceneObject::Find("Tile_ComingSoon01") != nullptr; }))
      << "the teaser's tile is shown in the grid";
}

INSTANTIATE_TEST_SUITE_P(Sources, DownloadSceneRun, ::testing::Values(Source::File, Source::Nginx),
                         [](const auto& info) {
                           return info.param == Source::File ? "File" : "Nginx";
                         });

TEST(DownloadScene, AFailingPackageShowsErrorMessageLeavesNoVersionFileAndTheFlowGoesOn) {
  struct Case {
    const char* name;
    std::function<void(engine::testing::HttpTestServer&, const std::string& served)> fault;
  } cases[] = {
      {"500", [](auto& s, auto&) { s.FailWith("Cartoon01.mp4", 500); }},
      {"cut off", [](auto& s, auto&) { s.CutAfter("Cartoon01.mp4", 2000); }},
      {"an error page as 200",
       [](auto&, const std::string& served) {
         ASSERT_TRUE(Files::WriteText(served + "/Cartoon01.mp4", "<html>Bad gateway</html>"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string served = fs::temp_directory_path() / ("zibbo-served-" + std::to_string(getpid()));
    fs::remove_all(served);
    fs::copy(ContentFolder(), served, fs::copy_options::recursive);
    engine::testing::HttpTestServer server(served);
    c.fault(server, served);
    {
      AppRun run;
      ResetDelivery(server.baseUrl());
      LogCapture log;
      ASSERT_TRUE(run.world().LoadScene("DownloadScene"));
      ErrorPanelManager* panel = nullptr;
      ASSERT_TRUE(RunUntil(run, [&] {
        panel = Singleton<ErrorPanelManager>::Instance();
        return panel && panel->IsOpened();
      }));
      run.Step(30);
      EXPECT_EQ(MessageShown(), "Oops! Something went wrong. Please try again.");
      EXPECT_TRUE(log.Contains(LogType::Error, "Cartoon01: the download failed"));
      EXPECT_FALSE(Files::Exists(PackageFolder("Cartoon01") + "/info.txt"));
      ASSERT_TRUE(engine::InputScript::TapAt("Ok"));
      ASSERT_TRUE(RunUntil(run, [&] { return run.scene() == "HomeScreen"; }));
      EXPECT_FALSE(Files::Exists(PackageFolder("Cartoon01") + "/info.txt"));
      EXPECT_TRUE(Files::FileExists(PackageFolder("Gift01") + "/info.txt")) << "the others landed";
    }
    fs::remove_all(served);
  }
}

TEST(DownloadScene, WithTheServerDownItAsksForTheInternetAndQuits) {
  AppRun run;
  ResetDelivery("http://127.0.0.1:" + std::to_string(engine::testing::FreeLoopbackPort()) + "/");
  ASSERT_TRUE(run.world().LoadScene("DownloadScene"));
  ErrorPanelManager* panel = nullptr;
  ASSERT_TRUE(RunUntil(run, [&] {
    panel = Singleton<ErrorPanelManager>::Instance();
    return panel && panel->IsOpened();
  }));
  run.Step(30);
  EXPECT_EQ(MessageShown(), "Please connect to the internet to continue.");
  EXPECT_FALSE(engine::Application::isQuitting()) << "not before the panel closes";
  ASSERT_TRUE(engine::InputScript::TapAt("Ok"));
  EXPECT_TRUE(RunUntil(run, [] { return engine::Application::isQuitting(); }));
}

TEST(DownloaderTestScreen, FetchesTheCartoonVideoAndPlaysIt) {
  AppRun run;
  ResetDelivery("file://" + ContentFolder() + "/");
  ASSERT_TRUE(run.world().LoadScene("DownloaderTest"));
  ASSERT_TRUE(RunUntil(run, [] { return SceneObject::Find("PlayVideo") != nullptr; }));
  EXPECT_NE(SceneObject::Find("Progress: 100.00%"), nullptr);
  EXPECT_EQ(Files::ReadText(PackageFolder("Cartoon01") + "/info.txt"), "1");
  EXPECT_TRUE(Files::FileExists(PackageFolder("Cartoon01") + "/bundle.mp4"));
  ASSERT_TRUE(engine::InputScript::TapAt("PlayVideo"));
  EXPECT_TRUE(RunUntil(run, [] { return engine::FullScreenMovie::isPlaying(); }));
}

}  // namespace
