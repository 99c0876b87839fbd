/*
 * Runs a scene bundle loader against a local HTTP server whose version list names two packages but
 * whose folder holds the file of only one. The loader starts when its inactive host is switched
 * on, and the world is stepped until the hidden scene object shows again. The captured log, the
 * probe's counter and the package folder then tell how each bundle ended. BundlesManager keeps
 * static state, so it is reset at both ends.
 */
#include "content/scene_bundle_loader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "content/bundles_manager.h"
#include "content/connection_info.h"
#include "content/register_content_types.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/storage/files.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/world.h"
#include "tests/content/package_fixtures.h"

using engine::Files;
using World = engine::testing::World;

namespace {

class DatabaseProbe : public engine::Behaviour {
 public:
  int loads = 0;
  void LoadDatabase() { ++loads; }
};

TEST(SceneBundleLoaderTest, DownloadsItsPackagesThenShowsItsObject) {
  // Declared before the world and so destroyed after it, as locals go in reverse order.
  std::unique_ptr<engine::testing::HttpTestServer> server;
  World world;
  RegisterContentTypes(engine::TypeRegistry::Global());
  engine::TypeRegistry::Global()
      .Component<DatabaseProbe, engine::Behaviour>("DatabaseProbe")
      .Method("LoadDatabase", &DatabaseProbe::LoadDatabase);
  BundlesManager::ResetForTests();
  std::string served = world.dataDir() + "/server";
  // b.mp4 is listed but never written, so bundle 2 fails while bundle 1 succeeds.
  ASSERT_TRUE(Files::WriteText(served + "/BundlesVersions.txt", "A a.mp4 1\nB b.mp4 1\n"));
  ASSERT_TRUE(Files::WriteText(served + "/a.mp4", package_fixtures::Video()));
  server = std::make_unique<engine::testing::HttpTestServer>(served);

  auto connection = engine::DataAsset::FromJson(
      {{"name", "Connection"},
       {"components", {{{"type", "ConnectionInfo"}, {"serverUrl", server->baseUrl()}}}}},
      "Connection", "");
  ASSERT_TRUE(connection);
  engine::SceneObject* shown = world.Create("Scene");
  DatabaseProbe* probe = world.CreateWith<DatabaseProbe>("Database", &shown->transform());
  engine::SceneObject* host = world.Create("Loader");
  // Kept inactive while the fields are filled, so the loader starts with all three set.
  host->SetActive(false);
  auto* loader = host->AddComponent<SceneBundleLoader>();
  loader->bundleNames = {"A", "B"};
  loader->objectToActivate = shown;
  loader->connectionInfo = connection;
  engine::LogCapture log;
  host->SetActive(true);
  EXPECT_FALSE(shown->activeSelf()) << "hidden until the packages are there";

  ASSERT_TRUE(world.RunUntil(
      [&] {
        // The download needs real time; without the pause 10000 quick steps could run out first.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return shown->activeSelf();
      },
      10000));
  EXPECT_EQ(probe->loads, 1);
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Loaded bundle 1/2 A"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Error while loading bundle 2/2 B"));
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Bundles loaded"));
  EXPECT_TRUE(Files::FileExists(*BundlesManager::PackageFolder("A") + "/bundle.mp4"));
  BundlesManager::ResetForTests();
}

}  // namespace
