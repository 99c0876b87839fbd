// The cartoon host scene with a 12 s clip in the package cache: a full play ends on the
// end popup (Replay plays it again, Home leaves), a stopped play returns to the menu.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/register_types.h"
#include "content/bundles_manager.h"
#include "demo_content/builder/content_builder.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/platform/analytics.h"
#include "engine/platform/paths.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "engine/video/full_screen_movie.h"
#include "frame/plugin/file_system_plugin.h"
#include "scene_engine/host/cartoon_manager_new.h"
#include "toolkit/widgets/coroutine_proxy.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(ZIBBO_SOURCE_ROOT);

class CartoonHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
    RegisterAllTypes(engine::TypeRegistry::Global());
    RegisterAllLoaders();
    previousResources = engine::Paths::ResourcesPath();
    engine::Paths::SetResourcesPath((kRoot / "app/resources").string());
    engine::Analytics::ResetForTests();
    BundlesManager::ResetForTests();

    // A 12 s clip, small and slow so it encodes in a moment.
    demo_content::PackageRecipe cartoon;
    cartoon.key = "Cartoon01";
    cartoon.fileName = "Cartoon01.mp4";
    cartoon.kind = demo_content::PackageKind::Video;
    engine::TestClipSpec clip;
    clip.width = 160;
    clip.height = 120;
    clip.fps = 5;
    clip.frameCount = 60;
    clip.label = "Cartoon";
    cartoon.clip = clip;
    const std::string served = world.dataDir() + "/server";
    ASSERT_TRUE(demo_content::ContentBuilder::BuildPackage(cartoon, served));
    ASSERT_TRUE(engine::Files::WriteText(served + "/BundlesVersions.txt",
                                         demo_content::ContentBuilder::CatalogueText({cartoon})));
    BundlesManager::Instance().SetBaseUrl("file://" + served + "/");
    // The gallery fetches a tile's packages before it opens the tile's scene (the real
    // cartoon is far larger than this clip, which the download's size check would refuse):
    // the clip is put in the cache as a download leaves it, and the catalogue is read.
    const std::string folder = engine::Paths::PersistentDataPath() + "/Bundles/Cartoon01";
    fs::create_directories(folder);
    fs::copy_file(served + "/Cartoon01.mp4", folder + "/bundle.mp4");
    ASSERT_TRUE(engine::Files::WriteText(folder + "/info.txt", "1"));
    auto* runner = world.CreateWith<CoroutineProxy>("CatalogueReader");
    runner->StartRoutine(BundlesManager::Initialize());
    ASSERT_TRUE(world.RunUntil(
        [] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return BundlesManager::Instance().GetAssetBundleVersion("Cartoon01") == 1;
        },
        600));
  }
  void TearDown() override {
    engine::InputScript::Stop();
    BundlesManager::ResetForTests();
    engine::Paths::SetResourcesPath(previousResources);
  }

  CartoonManagerNew* OpenHost() {
    if (!world.LoadScene("Cartoon01MainMenu")) return nullptr;
    auto* host = engine::FindObjectOfType<CartoonManagerNew>();
    if (!host || !world.RunUntil([host] { return !host->resolvedVideoPath().empty(); }, 120))
      return nullptr;
    return host;
  }
  NextEpisodePopupBase* Popup() { return engine::FindObjectOfType<NextEpisodePopupBase>(true); }
  bool Tap(const std::string& name) {
    if (!engine::InputScript::TapAt(name)) return false;
    world.Step(3);
    return true;
  }
  bool WaitForMovieEnd() {
    return world.RunUntil(
        [] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return !engine::FullScreenMovie::isPlaying();
        },
        60 * 20);
  }

  engine::LogCapture log;
  engine::testing::World world{[] {
    engine::testing::WorldOptions o;
    o.sceneFolder = (kRoot / "app/scenes").string();
    return o;
  }()};
  std::string previousResources;
};

TEST_F(CartoonHostTest, AWholeMovieOffersTheEndPopupWhoseReplayPlaysAgainAndHomeLeaves) {
  CartoonManagerNew* host = OpenHost();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->resolvedVideoPath().rfind("file:///", 0), 0u) << host->resolvedVideoPath();
  ASSERT_TRUE(Tap("PlayBtn"));
  ASSERT_TRUE(engine::FullScreenMovie::isPlaying());
  world.StepSeconds(9);
  EXPECT_TRUE(engine::FullScreenMovie::isPlaying());
  ASSERT_TRUE(WaitForMovieEnd());
  world.Step(30);
  ASSERT_NE(Popup(), nullptr);
  ASSERT_TRUE(Popup()->IsOpened());

  ASSERT_TRUE(Tap("ReplayBtn"));
  world.Step(30);
  EXPECT_TRUE(log.Contains("nextEpisodePanel.PanelResult:Replay"));
  ASSERT_TRUE(engine::FullScreenMovie::isPlaying());
  ASSERT_TRUE(WaitForMovieEnd());
  world.Step(30);
  ASSERT_TRUE(Popup()->IsOpened());
  ASSERT_TRUE(Tap("HomeBtn"));
  ASSERT_TRUE(world.RunUntil([&] { return world.stage().activeScene().name == "HomeScreen"; }, 120));
  EXPECT_NE(std::find_if(engine::Analytics::Events().begin(), engine::Analytics::Events().end(),
                         [](const auto& e) { return e.name == "Cartoon01:Play"; }),
            engine::Analytics::Events().end());
}

// Cancelling the end popup (the back key, or a tap beside it) leaves the child on the
// host's menu, whose Play starts the movie again.
TEST_F(CartoonHostTest, TheEndPopupCancelledLeavesTheMenuWhosePlayStartsAgain) {
  CartoonManagerNew* host = OpenHost();
  ASSERT_NE(host, nullptr);
  const std::function<void()> cancels[] = {
      [] { engine::InputScript::KeyPress(engine::KeyCode::Escape); },
      [] { engine::InputScript::Tap(engine::Vector2(100, 100)); }};
  for (size_t i = 0; i < std::size(cancels); ++i) {
    SCOPED_TRACE(i == 0 ? "the back key" : "a tap beside the popup");
    ASSERT_TRUE(Tap("PlayBtn"));
    ASSERT_TRUE(engine::FullScreenMovie::isPlaying());
    ASSERT_TRUE(WaitForMovieEnd());
    world.Step(30);
    ASSERT_TRUE(Popup()->IsOpened());
    cancels[i]();
    ASSERT_TRUE(world.RunUntil([&] { return !Popup()->IsOpened(); }, 120));
    world.Step(30);
    EXPECT_FALSE(Popup()->IsOpened()) << "the back key that closed it must not open it again";
    EXPECT_EQ(world.stage().activeScene().name, "Cartoon01MainMenu");
    EXPECT_FALSE(engine::FullScreenMovie::isPlaying());
  }
  EXPECT_TRUE(log.Contains("nextEpisodePanel.PanelResult:TapOut"));
}

TEST_F(CartoonHostTest, AMovieStoppedBeforeTenSecondsReturnsToTheMenu) {
  CartoonManagerNew* host = OpenHost();
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(Tap("PlayBtn"));
  ASSERT_TRUE(engine::FullScreenMovie::isPlaying());
  world.StepSeconds(3);
  engine::InputScript::Tap(engine::Vector2(640, 400));  // a tap stops the movie
  ASSERT_TRUE(WaitForMovieEnd());
  world.Step(30);
  EXPECT_FALSE(Popup()->IsOpened());
  EXPECT_EQ(world.stage().activeScene().name, "Cartoon01MainMenu");
  // The play mark is cleared: Play starts the movie again.
  ASSERT_TRUE(Tap("PlayBtn"));
  EXPECT_TRUE(engine::FullScreenMovie::isPlaying());
}

}  // namespace
