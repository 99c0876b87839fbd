/*
 * Drives the package cache through whole runs: each test publishes files into a server folder,
 * starts a run, downloads, loads or clears packages, then looks at the folders on disk, the error
 * flag and the log. The manager is a singleton, so a run begins by resetting it and giving it the
 * base URL again, while the cache folder carries over from one run to the next. What a run asks
 * for depends on the catalogue's version beside the one in a package's info.txt; raising the
 * published version makes the next download a real one. Faults go on the server before the request
 * they are to hit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "content/bundles_manager.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/storage/files.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/nginx_server.h"
#include "engine/testing/world.h"
#include "frame/plugin/file_system_plugin.h"
#include "tests/content/package_fixtures.h"
#include "tests/support/routine_runner.h"
#include "tests/support/zip_builder.h"

using engine::Files;
using engine::LogCapture;
using engine::LogType;
using package_fixtures::EnginePackage;
using package_fixtures::SpriteStream;
using package_fixtures::Video;
using test_support::MakeZip;
using World = engine::testing::World;

namespace {

enum class ServerKind { Http, Nginx };

// The main flows run against both servers: the test server, which can also fail on demand
// and counts requests, and a real nginx, which answers as a production server does.
class PackagesTest : public ::testing::TestWithParam<ServerKind> {
 protected:
  // The order matters: the first files are in place before a server starts on their folder, and
  // NewRun comes last because it hands over the base URL that the server branch has just set.
  void SetUp() override {
    // The cache follows the file-system base folder, which keeps the first world's folder.
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
    BundlesManager::ResetForTests();
    served = world.dataDir() + "/server";
    // A catalogue line is key, file name and version: "Home home.unity3d 1" makes the key Home
    // with version "1", which is also the text that info.txt holds once the package is stored.
    Publish("BundlesVersions.txt", "Home home.unity3d 1\nStream stream.zip 1\nClip clip.mp4 1\n");
    Publish("home.unity3d", EnginePackage("first"));
    Publish("stream.zip", SpriteStream());
    Publish("clip.mp4", Video());
    if (GetParam() == ServerKind::Http) {
      server = std::make_unique<engine::testing::HttpTestServer>(served);
      baseUrl = server->baseUrl();
    } else {
      nginx = std::make_unique<engine::testing::NginxServer>(served);
      baseUrl = nginx->baseUrl();
    }
    NewRun();
  }
  void TearDown() override {
    BundlesManager::ResetForTests();
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
  }

  // Writing a name again replaces what the server sends from then on. A failed ASSERT leaves this
  // helper, not the calling test.
  void Publish(const std::string& name, const std::string& content) {
    ASSERT_TRUE(Files::WriteText(served + "/" + name, content));
  }
  // A new process: the catalogue is fetched again, the cache on disk stays.
  void NewRun() {
    BundlesManager::ResetForTests();
    BundlesManager::Instance().SetBaseUrl(baseUrl);
  }
  // No connection from the next run on: the base URL names a port nobody listens on.
  void GoOffline() {
    // Changes the fixture's field alone; the manager keeps its URL until NewRun passes the new one
    // on, so the two are called as a pair.
    baseUrl = "http://127.0.0.1:" + std::to_string(engine::testing::FreeLoopbackPort()) + "/";
  }
  // Requests for the path; none where the server does not count them (nginx).
  std::optional<int> RequestCount(const std::string& path) {
    // Under nginx the server pointer is null, and callers skip their count check on the empty
    // result.
    if (!server) return std::nullopt;
    return server->RequestCount(path);
  }
  // Fetched anew at each call, so tests keep no reference across the reset in NewRun.
  BundlesManager& manager() { return BundlesManager::Instance(); }
  void Run(engine::Routine routine) { test_support::RunToEnd(world, std::move(routine)); }
  // The routine fills the shared status, which is read after the routine has ended. As the first
  // query of a run it also makes the manager fetch the catalogue, which several tests use it for.
  std::shared_ptr<DownloadStatus> Status(const std::string& key) {
    auto status = std::make_shared<DownloadStatus>();
    Run(BundlesManager::GetAssetBundleStatus(key, nullptr, status));
    return status;
  }
  // Gives back no result: success or failure shows in hasError, the log and the package's folder.
  void Download(const std::string& key) {
    Run(BundlesManager::DownloadAssetBundleIfNotCached(key, nullptr, nullptr));
  }
  // Builds a path without needing the folder to exist, so tests can also ask for files that must
  // be gone.
  std::string PackageFile(const std::string& key, const std::string& file) {
    return *BundlesManager::PackageFolder(key) + "/" + file;
  }

  // The servers outlive the world, so the world's open connections close first.
  std::unique_ptr<engine::testing::HttpTestServer> server;
  std::unique_ptr<engine::testing::NginxServer> nginx;
  // Members are destroyed in reverse order of declaration, so this one, standing after both
  // servers, goes before them.
  World world;
  std::string served;
  std::string baseUrl;
};

// Failure injection needs the test server.
class PackagesFailureTest : public PackagesTest {};

// Becomes the last part of the test's name, as in
// BothServers/PackagesTest.AChangedVersionFetchesAgain/Nginx.
std::string KindName(const ::testing::TestParamInfo<ServerKind>& info) {
  return info.param == ServerKind::Http ? "Http" : "Nginx";
}

INSTANTIATE_TEST_SUITE_P(BothServers, PackagesTest,
                         ::testing::Values(ServerKind::Http, ServerKind::Nginx), KindName);
// With Http as the one value, tests of this suite may use the server pointer without a null check.
INSTANTIATE_TEST_SUITE_P(TestServer, PackagesFailureTest, ::testing::Values(ServerKind::Http),
                         KindName);

TEST_P(PackagesTest, TheCatalogueIsFetchedOnceStoredAndUsedOffline) {
  // Two queries in one run must cost a single catalogue request.
  Status("Home");
  Status("Home");
  if (auto n = RequestCount("BundlesVersions.txt")) {
    EXPECT_EQ(*n, 1);
  }
  EXPECT_TRUE(Files::FileExists(BundlesManager::CatalogueCopyPath()));
  Download("Home");

  enum class Trouble { ErrorPage, ServerError, Offline };
  // Offline has to come last: GoOffline overwrites the base URL for good, and the load after the
  // loop relies on there being no connection. The error page stays published, but the later passes
  // fail before its content could matter.
  for (Trouble trouble : {Trouble::ErrorPage, Trouble::ServerError, Trouble::Offline}) {
    if (trouble == Trouble::ServerError && !server) continue;
    if (trouble == Trouble::ErrorPage)
      Publish("BundlesVersions.txt", "<html>an error page sent as a success</html>\n");
    else if (trouble == Trouble::ServerError)
      server->FailWith("BundlesVersions.txt", 500);
    else
      GoOffline();
    NewRun();
    LogCapture log;
    auto s = Status("Home");
    // The error page arrives as a successful answer and fails in parsing; the other two fail in
    // the transfer, hence the two messages.
    EXPECT_TRUE(log.Contains(LogType::Error, trouble == Trouble::ErrorPage
                                                 ? "Error while parsing config."
                                                 : "Error while downloading version: "));
    EXPECT_EQ(manager().assetBundles.count("Home"), 1u) << "the stored copy serves the run";
    EXPECT_TRUE(s->IsCached) << "the package of the stored copy's version stays usable";
    EXPECT_NE(Files::ReadText(BundlesManager::CatalogueCopyPath())->find("Home home.unity3d 1"),
              std::string::npos)
        << "the stored copy is kept";
    if (server) server->Reset();
  }
  // Offline, the cached package still loads.
  Run(BundlesManager::LoadAssetBundle("Home", nullptr, false));
  auto bundle = manager().GetAssetBundle("Home");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("Notes")->text(), "first");
}

TEST_P(PackagesTest, PackagesDownloadUnpackAndLoad) {
  auto before = Status("Home");
  EXPECT_FALSE(before->IsCached);
  EXPECT_EQ(before->Destination->rfind("file:////", 0), 0u);
  EXPECT_EQ(before->Version, "1");

  for (const char* key : {"Home", "Stream", "Clip"}) Download(key);
  EXPECT_FALSE(manager().hasError);
  EXPECT_TRUE(Files::FileExists(PackageFile("Home", "bundle.unity3d")));
  // ReadText gives an optional, so a missing file is unequal to "1" and fails the check as well.
  EXPECT_EQ(Files::ReadText(PackageFile("Home", "info.txt")), "1");
  EXPECT_TRUE(Files::FileExists(PackageFile("Stream", "data.dat")));
  // The archive does hold content/metadata.xml; that folder must not be part of the stored
  // package.
  EXPECT_FALSE(Files::Exists(PackageFile("Stream", "content")));
  EXPECT_TRUE(Files::FileExists(PackageFile("Clip", "bundle.mp4")));
  EXPECT_TRUE(Status("Stream")->IsCached);

  Run(BundlesManager::LoadAssetBundle("Home", nullptr, false));
  auto bundle = manager().GetAssetBundle("Home");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("Notes")->text(), "first");
  if (auto n = RequestCount("home.unity3d")) {
    EXPECT_EQ(*n, 1) << "the load came from the cache";
  }
  auto loaded = Status("Home");
  EXPECT_TRUE(loaded->IsCached);
  // Before the download the status named a destination; for a cached package there is none.
  EXPECT_FALSE(loaded->Destination.has_value());
}

TEST_P(PackagesTest, AChangedVersionFetchesAgain) {
  Download("Home");
  Publish("BundlesVersions.txt", "Home home.unity3d 2\n");
  Publish("home.unity3d", EnginePackage("second"));
  NewRun();
  EXPECT_FALSE(Status("Home")->IsCached);
  Download("Home");
  if (auto n = RequestCount("home.unity3d")) {
    // The server's counts run on across NewRun: one request for version 1 and one for version 2.
    EXPECT_EQ(*n, 2);
  }
  EXPECT_EQ(Files::ReadText(PackageFile("Home", "info.txt")), "2");
  EXPECT_EQ(Files::ReadBytes(PackageFile("Home", "bundle.unity3d")),
            Files::ReadBytes(served + "/home.unity3d"));
}

TEST_P(PackagesFailureTest, FailedDownloadsLeaveThePreviousPackage) {
  for (const char* key : {"Home", "Stream"}) Download(key);
  // The higher versions make the cached packages outdated; with version 1 still listed, nothing
  // would be requested and no fault would be met.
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
  // The "slow" case sends 8 bytes and then pauses for 3 seconds, longer than the 1 set here, so
  // the request ends soon instead of dragging on.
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
      // info.txt names the stored version, so "1" shows that the failed attempt at version 2 was
      // not recorded.
      EXPECT_EQ(Files::ReadText(PackageFile(key, "info.txt")), "1") << c.name << " " << key;
      server->Reset();
    }
    // The previous version still loads.
    NewRun();
    // The package itself is served again by now, but the catalogue fails. The load has to use the
    // cached version 1 and store nothing newer, as the next case again expects "1" in info.txt.
    server->FailWith("BundlesVersions.txt", 500);
    Run(BundlesManager::LoadAssetBundle("Home", nullptr, true));
    ASSERT_TRUE(manager().GetAssetBundle("Home")) << c.name;
    server->Reset();
  }
  engine::WebRequest::SetDefaultTimeouts(10, 30);
}

TEST_P(PackagesFailureTest, ARefusedArchiveIsAFailedDownload) {
  auto zip = MakeZip({{"../escape.txt", "x"}, {"content/metadata.xml", "<a/>"}});
  Publish("stream.zip", std::string(zip.begin(), zip.end()));
  LogCapture log;
  Download("Stream");
  EXPECT_TRUE(manager().hasError);
  EXPECT_TRUE(log.Contains(LogType::Error, "leaves the package"));
  EXPECT_FALSE(Files::Exists(PackageFile("Stream", "info.txt")));
  // Where the entry would land if it were followed: Bundles/Stream/../escape.txt is
  // Bundles/escape.txt.
  EXPECT_FALSE(Files::Exists(world.dataDir() + "/Bundles/escape.txt"));
}

TEST_P(PackagesTest, ClearingRemovesExactlyItsFolder) {
  // Ep/OneMore begins with the text "Ep/One", so clearing by a plain text prefix would take it
  // too; Ep/Two shares just the parent folder.
  Publish("BundlesVersions.txt", "Ep/One one.mp4 1\nEp/Two two.mp4 1\nEp/OneMore more.mp4 1\n");
  for (const char* file : {"one.mp4", "two.mp4", "more.mp4"}) Publish(file, Video());
  NewRun();
  for (const char* key : {"Ep/One", "Ep/Two", "Ep/OneMore"}) Download(key);
  Run(BundlesManager::ClearAssetBundleCache("Ep/One", nullptr));
  EXPECT_FALSE(Files::Exists(*BundlesManager::PackageFolder("Ep/One")));
  for (const char* key : {"Ep/Two", "Ep/OneMore"}) {
    EXPECT_TRUE(Files::FileExists(PackageFile(key, "bundle.mp4"))) << key;
    EXPECT_TRUE(Status(key)->IsCached) << key;
  }
  EXPECT_TRUE(Files::FileExists(BundlesManager::CatalogueCopyPath()));
  EXPECT_FALSE(Status("Ep/One")->IsCached);
}

// A package whose folder holds another package's folder: clearing the outer one takes only
// its own files, and clearing the inner one leaves the outer one alone.
TEST_P(PackagesTest, ClearingAPackageKeepsThePackagesNestedInItsFolder) {
  Publish("BundlesVersions.txt", "Ep ep.mp4 1\nEp/One one.mp4 1\n");
  for (const char* file : {"ep.mp4", "one.mp4"}) Publish(file, Video());
  NewRun();
  for (const char* key : {"Ep", "Ep/One"}) Download(key);
  Run(BundlesManager::ClearAssetBundleCache("Ep", nullptr));
  EXPECT_FALSE(Status("Ep")->IsCached);
  EXPECT_FALSE(Files::FileExists(PackageFile("Ep", "bundle.mp4")));
  EXPECT_TRUE(Status("Ep/One")->IsCached);
  // Brings the outer package back, so that clearing the inner one has something to spare.
  Download("Ep");
  Run(BundlesManager::ClearAssetBundleCache("Ep/One", nullptr));
  EXPECT_FALSE(Status("Ep/One")->IsCached);
  EXPECT_TRUE(Status("Ep")->IsCached);
}

TEST_P(PackagesFailureTest, UnknownKeysSetTheErrorFlagOnlyForStatusAndDownload) {
  LogCapture log;
  auto s = Status("Nope");
  EXPECT_TRUE(manager().hasError);
  EXPECT_TRUE(log.Contains(LogType::Error, "Download request for a not registered bundle: Nope"));
  EXPECT_EQ(s->Url, "");
  Status("Home");
  EXPECT_FALSE(manager().hasError) << "the next status query clears the flag";
  Run(BundlesManager::LoadAssetBundle("Nope", nullptr, false));
  // The status query above left the flag false, so this shows that a load of an unknown key logs
  // an error without raising it.
  EXPECT_FALSE(manager().hasError);
  EXPECT_TRUE(log.Contains(LogType::Error, "Loading request for a not registered bundle: Nope"));
  // Home is in the catalogue but was not loaded in this run; asking for it gives null and an
  // error, and starts no load.
  EXPECT_FALSE(manager().GetAssetBundle("Home"));
  EXPECT_TRUE(log.Contains(LogType::Error, "Requested a not downloaded bundle: Home"));
}

// What a server may send as a success: none of it is a package, and none of it may replace
// the cached version, neither by a download nor by a load.
TEST_P(PackagesFailureTest, PackagesThatDoNotLoadNeverReplaceTheCachedOne) {
  const std::map<std::string, std::string> files = {
      {"Home", "home.unity3d"}, {"Clip", "clip.mp4"}, {"Stream", "stream.zip"}};
  std::map<std::string, std::string> good;
  // Kept in memory to build the truncated fault, to restore the served file after each case and to
  // compare with the cache at the end.
  for (const auto& [key, file] : files) good[key] = *Files::ReadText(served + "/" + file);
  const std::string cachedFile[] = {"bundle.unity3d", "bundle.mp4", "data.dat"};
  for (const auto& [key, file] : files) Download(key);
  ASSERT_FALSE(manager().hasError);
  Publish("BundlesVersions.txt", "Home home.unity3d 2\nStream stream.zip 2\nClip clip.mp4 2\n");

  struct Fault {
    const char* name;
    std::function<std::string(const std::string&)> make;
  };
  // Each of these is sent as a successful answer, so the content alone can give it away.
  // Truncating keeps two thirds: 900 bytes become 600.
  const Fault faults[] = {
      {"error page", [](const std::string&) { return std::string("<html>Not here</html>"); }},
      {"garbage", [](const std::string&) { return std::string(5000, '\x5a'); }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"truncated", [](const std::string& g) { return g.substr(0, g.size() * 2 / 3); }},
  };
  // A load of an outdated package fetches it too, so it must refuse the same faults as a download.
  for (bool load : {false, true}) {
    for (const Fault& fault : faults) {
      for (const auto& [key, file] : files) {
        SCOPED_TRACE(std::string(load ? "load, " : "download, ") + fault.name + ", " + key);
        Publish(file, fault.make(good[key]));
        NewRun();
        LogCapture log;
        if (load)
          Run(BundlesManager::LoadAssetBundle(key, nullptr, false));
        else
          Download(key);
        EXPECT_TRUE(manager().hasError);
        // Depending on the package and the fault, the refusal comes while checking or while
        // unpacking; either message will do.
        EXPECT_TRUE(log.Contains(LogType::Error, "Error while checking bundle " + key) ||
                    log.Contains(LogType::Error, "Error while unpacking bundle " + key));
        EXPECT_EQ(Files::ReadText(PackageFile(key, "info.txt")), "1");
        Publish(file, good[key]);
      }
    }
  }
  // A clip with its index first still opens when cut: its index shows the missing frames.
  const std::string indexFirst = package_fixtures::IndexFirst(good["Clip"]);
  Publish("clip.mp4", indexFirst.substr(0, indexFirst.size() - 40));
  NewRun();
  Download("Clip");
  EXPECT_TRUE(manager().hasError);
  EXPECT_EQ(Files::ReadText(PackageFile("Clip", "info.txt")), "1");
  EXPECT_EQ(Files::ReadText(PackageFile("Home", "bundle.unity3d")), good["Home"]);
  EXPECT_EQ(Files::ReadText(PackageFile("Clip", "bundle.mp4")), good["Clip"]);
  Publish("clip.mp4", indexFirst);
  NewRun();
  Download("Clip");
  EXPECT_FALSE(manager().hasError) << "whole, the same clip is taken";
  // The version moves to 2 with the same box order, so the refusal above was due to the missing
  // bytes and not to the layout.
  EXPECT_EQ(Files::ReadText(PackageFile("Clip", "info.txt")), "2");
  EXPECT_EQ(Files::ReadText(PackageFile("Stream", "data.dat")), "abc");
  // Offline, the kept version loads.
  GoOffline();
  NewRun();
  Run(BundlesManager::LoadAssetBundle("Home", nullptr, true));
  ASSERT_TRUE(manager().GetAssetBundle("Home"));
  EXPECT_EQ(manager().GetAssetBundle("Home")->LoadAsset<engine::TextAsset>("Notes")->text(),
            "first");
}

TEST_P(PackagesTest, OpeningTheCacheRemovesWhatKilledWritesLeft) {
  for (const char* key : {"Home", "Stream"}) Download(key);
  const std::string bundles = world.dataDir() + "/Bundles";
  // The temporaries are named with a dot, the target's name, ".tmp" and two numbers joined by a
  // dash. They lie at the top of the cache, inside packages and, once, as a folder with a file in
  // it.
  const std::string leftovers[] = {
      bundles + "/.BundlesCrcCache.txt.tmp4242-0",
      PackageFile("Home", ".bundle.unity3d.tmp4242-1"),
      PackageFile("Home", ".info.txt.tmp4242-2"),
      PackageFile("Stream", "f/.x.png.tmp77-0/inner.png"),  // a folder being moved
      bundles + "/.unpacking/12345/data.dat",
  };
  for (const std::string& path : leftovers) ASSERT_TRUE(Files::WriteText(path, "partial"));
  // Starts with a dot and contains ".tmp" but has no target name or numbers, so a loose match on
  // the name would wrongly delete it.
  ASSERT_TRUE(Files::WriteText(PackageFile("Home", ".tmp-but-mine"), "kept"));
  NewRun();
  // The first query of the new run opens the cache, and the removal happens then.
  Status("Home");
  for (const std::string& path : leftovers) EXPECT_FALSE(Files::Exists(path)) << path;
  // The moved folder itself must go, not just the file inside it.
  EXPECT_FALSE(Files::Exists(PackageFile("Stream", "f/.x.png.tmp77-0")));
  EXPECT_TRUE(Files::FileExists(PackageFile("Home", ".tmp-but-mine")));
  EXPECT_TRUE(Files::FileExists(BundlesManager::CatalogueCopyPath()));
  EXPECT_TRUE(Status("Home")->IsCached);
  EXPECT_TRUE(Status("Stream")->IsCached);
}

// A server that trickles bytes never lets a request idle: the catalogue's deadline and the
// downloads' minimum rate end them (set to a second here).
TEST_P(PackagesFailureTest, TricklingServersAreCutOff) {
  Download("Home");
  const auto defaults = BundlesManager::Limits();
  BundlesManager::SetLimits({1, 1024, 1});
  engine::WebRequest::SetDefaultTimeouts(5, 1);
  // Blank lines are skipped; they make the answer take ten seconds.
  Publish("BundlesVersions.txt", "Home home.unity3d 2\n" + std::string(500, ' ') + "\n");
  // At one byte per 0.02 seconds the 20 bytes of the Home line are through after 0.4 seconds,
  // within the one-second deadline. The cut answer thus holds a valid line for version 2, and it
  // must be dropped: were it used, Home would count as not cached.
  server->SlowBody("BundlesVersions.txt", 1, 0.02);
  NewRun();
  LogCapture log;
  EXPECT_TRUE(Status("Home")->IsCached) << "the stored catalogue serves the run";
  EXPECT_TRUE(log.Contains(LogType::Error, "Error while downloading version: "));

  // Lets the catalogue through at full speed, so version 2 is now known and the download is tried.
  server->Reset();
  // One byte per 0.02 seconds is about 50 bytes a second, far below the 1024 set above, while each
  // gap is too short for the request timeouts to notice.
  server->SlowBody("home.unity3d", 1, 0.02);
  NewRun();
  Download("Home");
  EXPECT_TRUE(manager().hasError);
  EXPECT_TRUE(log.Contains(LogType::Error, "too slow"));
  EXPECT_EQ(Files::ReadText(PackageFile("Home", "info.txt")), "1");
  BundlesManager::SetLimits(defaults);
  engine::WebRequest::SetDefaultTimeouts(10, 30);
}

}  // namespace
