// The content host's download members: the tile's package keys from the table, and the
// preloader following a download the host runs itself, only while it downloads and no
// package error stands.
#include <gtest/gtest.h>

#include "content/bundles_data_manager.h"
#include "content/bundles_manager.h"
#include "content/downloader.h"
#include "engine/ui/rect_transform.h"
#include "scene_engine/host/base_scene_manager.h"
#include "tests/scene_engine/scene_fixture.h"
#include "toolkit/widgets/preloader.h"

namespace {

// Opens the host's inherited download members to the tests. Setting the pointer and the flag
// directly puts the host in the downloading state without a real transfer, so the tests choose the
// progress themselves.
class DownloadingHost : public BaseSceneManager {
 public:
  void Download(Downloader* d) {
    downloader = d;
    isDownloading = true;
  }
  void StopDownloading() { isDownloading = false; }
  const std::vector<std::string>* Keys() const { return sceneBundleKeys(); }
};

class HostDownloadTest : public scene_test::SceneFixture {
 protected:
  // hasError lives on a process-wide manager, so without this reset a test that stops early could
  // leave the error standing for the next one.
  void TearDown() override {
    BundlesManager::ResetForTests();
    BundlesDataManager::ResetForTests();
  }
};

TEST_F(HostDownloadTest, TheTilesKeysComeFromTheTable) {
  auto* host = world.CreateWith<DownloadingHost>("Host");
  // The name has to be set before the step in which the host starts, as its keys are looked up by
  // it.
  host->tmpCurrentConfiguration.sceneName = "Minigame01";
  world.Step();
  ASSERT_NE(host->Keys(), nullptr);
  EXPECT_EQ(*host->Keys(), std::vector<std::string>{"Minigame01Sprites"});
  auto* other = world.CreateWith<DownloadingHost>("Other");
  other->tmpCurrentConfiguration.sceneName = "NoSuchTile";
  world.Step();
  // A name without a table entry gives a null pointer, not an empty list, so callers must check
  // before dereferencing.
  EXPECT_EQ(other->Keys(), nullptr);
}

TEST_F(HostDownloadTest, ThePreloaderFollowsTheDownloadUntilAPackageErrorOrItsEnd) {
  auto* host = world.CreateWith<DownloadingHost>("Host");
  engine::SceneObject* bar = world.Create("Preloader");
  auto* preloader = bar->AddComponent<Preloader>();
  engine::SceneObject* middle = world.Create("Middle", &bar->transform());
  auto* middleRect = middle->AddComponent<engine::ui::RectTransform>();
  preloader->middleTransf = middleRect;
  // The bar's width is progress times this maximum: 0.25 gives 50 and 0.5 gives 100.
  preloader->maxWidth = 200;
  host->preloader = bar;
  auto* download = world.CreateWith<Downloader>("DownloaderTile");
  world.Step();
  auto width = [&] { return middleRect->sizeDelta().x; };

  const float untouched = width();  // the host hid the bar at start
  download->Progress = 0.25f;
  world.Step();
  EXPECT_FLOAT_EQ(width(), untouched);  // not downloading yet
  host->Download(download);
  world.Step();
  EXPECT_FLOAT_EQ(width(), 50);
  BundlesManager::Instance().hasError = true;
  download->Progress = 0.5f;
  world.Step();
  // Progress is already 0.5, but the standing error holds the bar at its last width. Once the
  // error clears, one step brings it to 100.
  EXPECT_FLOAT_EQ(width(), 50);
  BundlesManager::Instance().hasError = false;
  world.Step();
  EXPECT_FLOAT_EQ(width(), 100);
  host->StopDownloading();
  download->Progress = 1;
  world.Step();
  // Full progress would give 200; with the download flag off the bar keeps its last width.
  EXPECT_FLOAT_EQ(width(), 100);
}

}  // namespace
