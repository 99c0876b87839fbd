#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "content/bundles_manager.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/storage/files.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/world.h"
#include "tests/support/zip_builder.h"

using engine::Files;
using engine::LogCapture;
using engine::LogType;
using test_support::MakeZip;
using World = engine::testing::World;

namespace {

class Runner : public engine::Behaviour {
 public:
  bool done = false;
  engine::Routine Run(engine::Routine inner) {
    co_await std::move(inner);
    done = true;
  }
};

std::string EnginePackage(const std::string& note) {
  auto zip = MakeZip({{"manifest.json",
                       R"({"assets": [{"name": "Notes", "type": "TextAsset", "path": "n.txt"}]})"},
                      {"n.txt", note}});
  return std::string(zip.begin(), zip.end());
}

std::string SpriteStream() {
  auto zip =
      MakeZip({{"content/metadata.xml",
                R"(<a><SpriteBundleInfo startPos="0" size="3" folder="f" fileName="x.png"/></a>)"},
               {"data.dat", "abc"},
               {"database.xml", "<db/>"}});
  return std::string(zip.begin(), zip.end());
}

class PackagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BundlesManager::ResetForTests();
    served = world.dataDir() + "/server";
    Publish("BundlesVersions.txt", "Home home.unity3d 1\nStream stream.zip 1\nClip clip.mp4 1\n");
    Publish("home.unity3d", EnginePackage("first"));
    Publish("stream.zip", SpriteStream());
    Publish("clip.mp4", "not really a video");
    server = std::make_unique<engine::testing::HttpTestServer>(served);
    NewRun();
  }
  void TearDown() override { BundlesManager::ResetForTests(); }

  void Publish(const std::string& name, const std::string& content) {
    ASSERT_TRUE(Files::WriteText(served + "/" + name, content));
  }
  // A new process: the catalogue is fetched again, the cache on disk stays.
  void NewRun() {
    BundlesManager::ResetForTests();
    BundlesManager::Instance().SetBaseUrl(server->baseUrl());
  }
  BundlesManager& manager() { return BundlesManager::Instance(); }
  void Run(engine::Routine routine) {
    Runner* runner = world.CreateWith<Runner>("runner");
    runner->StartRoutine(runner->Run(std::move(routine)));
    ASSERT_TRUE(world.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return runner->done;
        },
        20000));
    engine::Destroy(&runner->sceneObject());
  }
  std::shared_ptr<DownloadStatus> Status(const std::string& key) {
    auto status = std::make_shared<DownloadStatus>();
    Run(BundlesManager::GetAssetBundleStatus(key, nullptr, status));
    return status;
  }
  void Download(const std::string& key) {
    Run(BundlesManager::DownloadAssetBundleIfNotCached(key, nullptr, nullptr));
  }
  std::string PackageFile(const std::string& key, const std::string& file) {
    return *BundlesManager::PackageFolder(key) + "/" + file;
  }

  // The server outlives the world, so the world's open connections close first.
  std::unique_ptr<engine::testing::HttpTestServer> server;
  World world;
  std::string served;
};

TEST_F(PackagesTest, TheCatalogueIsFetchedOnceStoredAndUsedOffline) {
  Status("Home");
  Status("Home");
  EXPECT_EQ(server->RequestCount("BundlesVersions.txt"), 1);
  EXPECT_TRUE(Files::FileExists(BundlesManager::CatalogueCopyPath()));

  for (int status : {500, 200}) {
    NewRun();
    if (status == 500)
      server->FailWith("BundlesVersions.txt", status);
    else
      Publish("BundlesVersions.txt", "<html>an error page sent as a success</html>\n");
    LogCapture log;
    auto s = Status("Home");
    EXPECT_TRUE(log.Contains(LogType::Error, status == 500 ? "Error while downloading version: "
                                                           : "Error while parsing config."));
    EXPECT_EQ(manager().assetBundles.count("Home"), 1u) << "the stored copy serves the run";
    EXPECT_NE(Files::ReadText(BundlesManager::CatalogueCopyPath())->find("Home home.unity3d 1"),
              std::string::npos)
        << "the stored copy is kept";
    server->Reset();
  }
}

TEST_F(PackagesTest, PackagesDownloadUnpackAndLoad) {
  auto before = Status("Home");
  EXPECT_FALSE(before->IsCached);
  EXPECT_EQ(before->Destination->rfind("file:////", 0), 0u);
  EXPECT_EQ(before->Version, "1");

  for (const char* key : {"Home", "Stream", "Clip"}) Download(key);
  EXPECT_FALSE(manager().hasError);
  EXPECT_TRUE(Files::FileExists(PackageFile("Home", "bundle.unity3d")));
  EXPECT_EQ(Files::ReadText(PackageFile("Home", "info.txt")), "1");
  EXPECT_TRUE(Files::FileExists(PackageFile("Stream", "data.dat")));
  EXPECT_FALSE(Files::Exists(PackageFile("Stream", "content")));
  EXPECT_TRUE(Files::FileExists(PackageFile("Clip", "bundle.mp4")));
  EXPECT_TRUE(Status("Stream")->IsCached);

  Run(BundlesManager::LoadAssetBundle("Home", nullptr, false));
  auto bundle = manager().GetAssetBundle("Home");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("Notes")->text(), "first");
  EXPECT_EQ(server->RequestCount("home.unity3d"), 1) << "the load came from the cache";
  auto loaded = Status("Home");
  EXPECT_TRUE(loaded->IsCached);
  EXPECT_FALSE(loaded->Destination.has_value());
}

TEST_F(PackagesTest, AChangedVersionFetchesAgain) {
  Download("Home");
  Publish("BundlesVersions.txt", "Home home.unity3d 2\n");
  Publish("home.unity3d", EnginePackage("second"));
  NewRun();
  EXPECT_FALSE(Status("Home")->IsCached);
  Download("Home");
  EXPECT_EQ(server->RequestCount("home.unity3d"), 2);
  EXPECT_EQ(Files::ReadText(PackageFile("Home", "info.txt")), "2");
}

TEST_F(PackagesTest, FailedDownloadsLeaveThePreviousPackage) {
  for (const char* key : {"Home", "Stream"}) Download(key);
  Publish("BundlesVersions.txt", "Home home.unity3d 2\nStream stream.zip 2\n");
  struct Case {
    const char* name;
    std::function<void(engine::testing::HttpTestServer&, const std::string&)> fail;
  };
  const Case cases[] = {
      {"404", [](auto& s, const std::string& f) { s.FailWith(f, 404); }},
      {"500", [](auto& s, const std::string& f) { s.FailWith(f, 500); }},
      {"cut", [](auto& s, const std::string& f) { s.CutAfter(f, 40); }},
      {"slow", [](auto& s, const std::string& f) { s.SlowBody(f, 8, 3.0); }},
  };
  engine::WebRequest::SetDefaultTimeouts(5, 1);
  for (const Case& c : cases) {
    for (const char* key : {"Home", "Stream"}) {
      std::string file = std::string(key) == "Home" ? "home.unity3d" : "stream.zip";
      NewRun();
      c.fail(*server, file);
      LogCapture log;
      Download(key);
      EXPECT_TRUE(manager().hasError) << c.name << " " << key;
      EXPECT_TRUE(log.Contains(LogType::Error, "Error while downloading bundle: "))
          << c.name << " " << key;
      EXPECT_EQ(Files::ReadText(PackageFile(key, "info.txt")), "1") << c.name << " " << key;
      server->Reset();
    }
    // The previous version still loads.
    NewRun();
    server->FailWith("BundlesVersions.txt", 500);
    Run(BundlesManager::LoadAssetBundle("Home", nullptr, true));
    ASSERT_TRUE(manager().GetAssetBundle("Home")) << c.name;
    server->Reset();
  }
  engine::WebRequest::SetDefaultTimeouts(10, 30);
}

TEST_F(PackagesTest, ARefusedArchiveIsAFailedDownload) {
  auto zip = MakeZip({{"../escape.txt", "x"}, {"content/metadata.xml", "<a/>"}});
  Publish("stream.zip", std::string(zip.begin(), zip.end()));
  LogCapture log;
  Download("Stream");
  EXPECT_TRUE(manager().hasError);
  EXPECT_TRUE(log.Contains(LogType::Error, "leaves the package"));
  EXPECT_FALSE(Files::Exists(PackageFile("Stream", "info.txt")));
  EXPECT_FALSE(Files::Exists(world.dataDir() + "/Bundles/escape.txt"));
}

TEST_F(PackagesTest, ClearingRemovesExactlyItsFolder) {
  Publish("BundlesVersions.txt", "Ep/One one.mp4 1\nEp/Two two.mp4 1\n");
  Publish("one.mp4", "1");
  Publish("two.mp4", "2");
  NewRun();
  Download("Ep/One");
  Download("Ep/Two");
  Run(BundlesManager::ClearAssetBundleCache("Ep/One", nullptr));
  EXPECT_FALSE(Files::Exists(*BundlesManager::PackageFolder("Ep/One")));
  EXPECT_TRUE(Files::FileExists(PackageFile("Ep/Two", "bundle.mp4")));
  EXPECT_FALSE(Status("Ep/One")->IsCached);
}

TEST_F(PackagesTest, UnknownKeysSetTheErrorFlagOnlyForStatusAndDownload) {
  LogCapture log;
  auto s = Status("Nope");
  EXPECT_TRUE(manager().hasError);
  EXPECT_TRUE(log.Contains(LogType::Error, "Download request for a not registered bundle: Nope"));
  EXPECT_EQ(s->Url, "");
  Status("Home");
  EXPECT_FALSE(manager().hasError) << "the next status query clears the flag";
  Run(BundlesManager::LoadAssetBundle("Nope", nullptr, false));
  EXPECT_FALSE(manager().hasError);
  EXPECT_TRUE(log.Contains(LogType::Error, "Loading request for a not registered bundle: Nope"));
  EXPECT_FALSE(manager().GetAssetBundle("Home"));
  EXPECT_TRUE(log.Contains(LogType::Error, "Requested a not downloaded bundle: Home"));
}

}  // namespace
