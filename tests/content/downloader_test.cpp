// The downloader of tile packages: the tile-to-package table, the Downloader's polling,
// stall probe and end (with a scripted plug-in), the desktop plug-in over a loopback server,
// and the per-tile routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/bundles_data_manager.h"
#include "content/bundles_manager.h"
#include "content/connection_info.h"
#include "content/downloader.h"
#include "content/tile_download.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/analytics.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/storage/files.h"
#include "engine/storage/prefs.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/world.h"
#include "frame/plugin/file_system_plugin.h"
#include "tests/content/package_fixtures.h"
#include "tests/support/routine_runner.h"

using engine::Files;
using engine::LogCapture;
using engine::LogType;
using World = engine::testing::World;

namespace {

// ---------------------------------------------------------------- the table

TEST(BundlesDataManager, TheResolutionSuffixIsChosenByWidthOnceAndUnknownNamesGiveNull) {
  // The two widths lie on either side of the switch: 1399 still gives Ld and 1400 is the first to
  // give Hd.
  for (auto [width, suffix] : {std::pair{1399, "Ld"}, std::pair{1400, "Hd"}}) {
    // The suffix is kept once chosen, so without a reset the second width would still see the
    // first one's suffix.
    BundlesDataManager::ResetForTests();
    engine::Screen::SetResolution(width, 800);
    const auto* keys = BundlesDataManager::GetSceneBundleKeys("InteractiveEpisode02");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(*keys, (std::vector<std::string>{std::string("InteractiveEpisode02") + suffix +
                                                   "Package",
                                               "InteractiveEpisode02Package"}));
    // A later resize changes nothing.
    engine::Screen::SetResolution(width == 1399 ? 2000 : 800, 600);
    // The resize crosses the switch each time, from 1399 to 2000 or from 1400 to 800, so a suffix
    // worked out afresh would differ here.
    EXPECT_EQ(BundlesDataManager::GetScreenResolutionSuffix(), suffix);
    EXPECT_EQ(BundlesDataManager::GetSceneBundleKeys("Minigame04")->back(),
              std::string("Minigame04Video") + suffix + "Package");
    // Compares pointers, not contents: callers may hold on to the row they were given.
    EXPECT_EQ(BundlesDataManager::GetSceneBundleKeys("InteractiveEpisode02"), keys)
        << "the same row on every call";
  }
  engine::Screen::SetResolution(1280, 800);
  EXPECT_EQ(BundlesDataManager::GetSceneBundleKeys("Minigame03")->front(), "minigame03_scene03");

  LogCapture log;
  // An unknown scene is reported as a plain Log entry although its text begins with "Error:", and
  // it must be the only line.
  EXPECT_EQ(BundlesDataManager::GetSceneBundleKeys("ComingSoon01"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Log, "Error: Could not find bundle keys for scene ComingSoon01"));
  EXPECT_EQ(log.Lines().size(), 1u);

  // The flag is kept per key in static state, hence the reset at the end of the test.
  EXPECT_FALSE(BundlesDataManager::IsDownloadInProgress("Cartoon01"));
  BundlesDataManager::SetIsDownloadInProgress("Cartoon01", true);
  EXPECT_TRUE(BundlesDataManager::IsDownloadInProgress("Cartoon01"));
  BundlesDataManager::SetIsDownloadInProgress("Cartoon01", false);
  EXPECT_FALSE(BundlesDataManager::IsDownloadInProgress("Cartoon01"));
  BundlesDataManager::ResetForTests();
}

// ---------------------------------------------------------------- content URL and probe page

TEST(ContentUrl, TheCommandLineGoesBeforeTheSceneRecordAndTheDefaultOnlyStandsInForIt) {
  World world;
  ConnectionInfo* record = world.CreateWith<ConnectionInfo>("connection");
  record->serverUrl = "https://cdn.example.org/zibbo";
  // The second argument decides the rank of the address. With false it is used only when there is
  // no scene record; with true, as further down, it goes before the record.
  ConnectionInfo::SetContentUrl("file:///opt/zibbo/content-server", false);
  // The record has no closing slash and the result has one, so file names can be appended
  // directly. An address that already ends in a slash, like the stored one below, gets no second
  // one.
  EXPECT_EQ(ConnectionInfo::GetConnectionUrl(record), "https://cdn.example.org/zibbo/");
  EXPECT_EQ(ConnectionInfo::GetConnectionUrl(nullptr), "file:///opt/zibbo/content-server/");
  ConnectionInfo::SetContentUrl("http://127.0.0.1:8080", true);
  EXPECT_EQ(ConnectionInfo::GetConnectionUrl(record), "http://127.0.0.1:8080/");
  // A stored ServerAddress goes before everything else, even the address set with true.
  engine::Prefs::SetString("ServerAddress", "http://10.0.0.2/c/");
  EXPECT_EQ(ConnectionInfo::GetConnectionUrl(record), "http://10.0.0.2/c/");
  // The preference and the content URL both outlive this test, so they are cleared for the ones
  // that follow.
  engine::Prefs::DeleteKey("ServerAddress");
  ConnectionInfo::SetContentUrl("", false);
}

TEST(ContentUrl, LocalContentIsProbedAtItsCatalogueRemoteContentAtThePublicPage) {
  BundlesManager::ResetForTests();
  // The last row starts with the loopback digits but is an ordinary host name, so the host has to
  // be compared as a whole and not by its beginning.
  struct Case {
    const char* base;
    bool local;
  } cases[] = {
      {"file:///opt/zibbo/content-server/", true},
      {"http://127.0.0.1:8080/", true},
      {"http://localhost/content/", true},
      {"http://[::1]:81/", true},
      {"https://cdn.example.org/zibbo/", false},
      {"http://127.0.0.1.example.org/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    BundlesManager::Instance().SetBaseUrl(c.base);
    // Starts with the wrong answer, so the check passes only if ProbeUrl really writes to it.
    bool local = !c.local;
    std::string url = Downloader::ProbeUrl(&local);
    EXPECT_EQ(local, c.local);
    EXPECT_EQ(url, c.local ? std::string(c.base) + "BundlesVersions.txt"
                           : std::string(Downloader::kDefaultProbeUrl));
  }
  Downloader::SetPublicProbeUrl("https://probe.example.org/");
  EXPECT_EQ(Downloader::ProbeUrl(), "https://probe.example.org/");
  Downloader::SetPublicProbeUrl("");
  BundlesManager::ResetForTests();
}

// ---------------------------------------------------------------- the Downloader

// A plug-in whose tasks follow a script: per URL, the progress of each poll (the last value
// repeats); done at progress 1, or at `errorAt` with an error.
struct ScriptedTasks {
  std::map<std::string, std::vector<float>> progress;
  // The number is a poll index: with 0 the task fails from its first poll on, with 1 from its
  // second.
  std::map<std::string, size_t> errorAt;
  // Counts the progress calls alone; asking whether a task is done or failed does not move the
  // script on.
  std::map<std::string, size_t> polls;
  std::vector<std::string> started, disposed;
};

// Plays back a ScriptedTasks to the Downloader. The script is shared, so a test can change it
// while the plug-in runs and can read the counts and the order of calls afterwards.
class FakePlugin : public IDownloaderPlugin {
 public:
  explicit FakePlugin(std::shared_ptr<ScriptedTasks> s) : s_(std::move(s)) {}
  void DownloaderPluginStartDownload(const std::string& url, const std::string&,
                                     const std::string&) override {
    s_->started.push_back(url);
  }
  float DownloaderPluginGetDownloadProgress(const std::string& url) override {
    // Takes the index of this poll and then counts it. With {0.5, 1.0} the first poll gives 0.5,
    // the second 1.0, and later ones stay at 1.0.
    size_t i = s_->polls[url]++;
    const auto& p = s_->progress[url];
    return p.empty() ? 0 : p[std::min(i, p.size() - 1)];
  }
  bool DownloaderPluginGetDownloadIsDone(const std::string& url) override {
    // A failed task counts as done too, otherwise the Downloader would go on waiting for it.
    return Current(url) >= 1 || Failed(url);
  }
  bool DownloaderPluginGetDownloadHasError(const std::string& url) override { return Failed(url); }
  std::string GetAllErrors(const std::string& url) override {
    return Failed(url) ? "scripted failure of " + url : "";
  }
  void DownloaderPluginDisposeDownloadTask(const std::string& url) override {
    s_->disposed.push_back(url);
  }

 private:
  float Current(const std::string& url) {
    const auto& p = s_->progress[url];
    // The count already includes the latest poll, so its value is at i - 1: after one poll of
    // {0.5, 1.0} this is 0.5 and the task is not done. Before the first poll there is no value yet
    // and the answer is 0.
    size_t i = s_->polls[url];
    return p.empty() || i == 0 ? 0 : p[std::min(i - 1, p.size() - 1)];
  }
  bool Failed(const std::string& url) {
    // Uses find because indexing would insert a 0 for an unlisted URL, and that means failure
    // after the first poll.
    auto it = s_->errorAt.find(url);
    return it != s_->errorAt.end() && s_->polls[url] > it->second;
  }
  std::shared_ptr<ScriptedTasks> s_;
};

// Runs a Downloader against the scripted plug-in and a replaced connection probe, so neither
// network nor files are involved and time passes only as the world is stepped.
class DownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Captures the pointer and not the fixture, so every plug-in made by the factory works on the
    // same script.
    IDownloaderPlugin::SetFactory([s = script] { return std::make_unique<FakePlugin>(s); });
    // The probe reads connected at the moment of the call, so a test can cut the connection
    // halfway. It holds this, which is why TearDown has to remove it before the fixture goes.
    Downloader::SetProbeOverride([this] {
      probeTimes.push_back(world.engine().clock().Now());
      return connected;
    });
  }
  void TearDown() override {
    IDownloaderPlugin::SetFactory(nullptr);
    Downloader::SetProbeOverride(nullptr);
  }
  // A downloader object as the template makes it: the downloader and its chime.
  Downloader* Make(const std::string& name) {
    // The prefix matters: GetNew and GetExisting find a downloader by this object name.
    engine::SceneObject* object = world.Create("Downloader" + name);
    auto* source = object->AddComponent<engine::AudioSource>();
    // With automatic play off, a playing source can only mean that the downloader started the
    // chime.
    source->playOnAwake = false;
    source->clip = std::make_shared<engine::AudioClip>("chime", 1, 1000,
                                                       std::vector<float>(1000, 0.1f));
    return object->AddComponent<Downloader>();
  }
  static Downloader::DownloadList List(std::vector<std::string> urls) {
    auto list = std::make_shared<std::vector<Downloader::DownloadInfo>>();
    // All entries share one destination and version, which is harmless because FakePlugin ignores
    // both.
    for (auto& url : urls) list->emplace_back(url, "file:///tmp/x/bundle.zip", "1");
    return list;
  }
  static bool Chimed(Downloader* d) {
    // Looks at this very moment only, so it has to be asked soon after the end, before the clip
    // has run out.
    return d->sceneObject().GetComponent<engine::AudioSource>()->isPlaying();
  }

  std::shared_ptr<ScriptedTasks> script = std::make_shared<ScriptedTasks>();
  std::vector<double> probeTimes;
  bool connected = true;
  World world;
};

TEST_F(DownloaderTest, AnEmptyListIsDoneAtOnceChimesAndIsGoneTwoSecondsLater) {
  Downloader* d = Downloader::GetNew("Cartoon01");
  ASSERT_EQ(d->sceneObject().name, "DownloaderCartoon01");
  d = Make("Gift01");
  EXPECT_EQ(Downloader::GetNew("Gift01"), d) << "GetNew finds the existing one";
  d->Init(List({}));
  // Init alone does not count as downloading. After StartDownload the answer is true even though
  // the work is already done, for as long as the object exists.
  EXPECT_FALSE(Downloader::IsDownloading("Gift01"));
  d->StartDownload();
  // Checked before any frame is stepped: an empty list finishes inside StartDownload itself.
  EXPECT_TRUE(d->IsDone);
  EXPECT_TRUE(d->AlreadyDownloaded);
  EXPECT_FALSE(d->HasError);
  EXPECT_EQ(d->Progress, 1.0f);
  EXPECT_TRUE(Chimed(d));
  EXPECT_TRUE(Downloader::IsDownloading("Gift01"));
  // Stops just short of the two seconds; the 0.2 s further down carries the clock past them.
  world.StepSeconds(1.9);
  EXPECT_NE(Downloader::GetExisting("Gift01"), nullptr);
  world.StepSeconds(0.2);
  EXPECT_EQ(Downloader::GetExisting("Gift01"), nullptr);
  EXPECT_NE(Downloader::GetNew("Gift01"), nullptr) << "a fresh one after the end";
}

TEST_F(DownloaderTest, PollsEveryFourSecondsAveragesTheTasksAndFinishesWhenAllAreDone) {
  // At the first poll a is at 0.5 and b at 1.0, which gives the average of 0.75 expected below.
  script->progress["a"] = {0.5f, 1.0f};
  script->progress["b"] = {1.0f};
  Downloader* d = Make("X");
  d->Init(List({"a", "b"}));
  LogCapture log;
  d->StartDownload();
  EXPECT_EQ(script->started, (std::vector<std::string>{"a", "b"}));
  world.Step();  // the first poll
  EXPECT_EQ(d->Progress, 0.75f);
  // The first poll came with the first step, so the second is due four seconds later: 3.9 s must
  // not reach it, and 0.2 s more must.
  world.StepSeconds(3.9);
  EXPECT_EQ(script->polls["a"], 1u) << "no poll before 4 s";
  world.StepSeconds(0.2);
  world.Step();
  EXPECT_EQ(script->polls["a"], 2u);
  EXPECT_EQ(d->Progress, 1.0f);
  // The entry is written before the new values are fetched, so at the second poll it still shows
  // 0.5 for a.
  EXPECT_TRUE(log.Contains("a 0.5 False")) << "the previous poll's values are logged";
  ASSERT_TRUE(world.RunUntil([&] { return d->IsDone; }, 400));
  EXPECT_FALSE(d->HasError);
  EXPECT_TRUE(Chimed(d));
  EXPECT_EQ(script->disposed, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(log.Contains("Finish"));
}

TEST_F(DownloaderTest, AStalledDownloadIsProbedEveryEightSecondsAndAbortedOnlyWithoutConnection) {
  // A single value repeats forever, so this task never moves and never fails by itself.
  script->progress["a"] = {0.0f};
  Downloader* d = Make("Stall");
  d->Init(List({"a"}));
  const double start = world.engine().clock().Now();
  d->StartDownload();
  world.StepSeconds(30);
  // Probes are due at about 8, 16 and 24 seconds, so 30 seconds hold three. The ASSERT guards the
  // indexing below.
  ASSERT_GE(probeTimes.size(), 3u);
  // The tolerance leaves room for the length of a frame, since probes happen on frame boundaries.
  EXPECT_NEAR(probeTimes[0] - start, 8.0, 0.2);
  EXPECT_NEAR(probeTimes[1] - probeTimes[0], 8.0, 0.2);
  EXPECT_FALSE(d->IsDone) << "a reachable internet never ends the download";

  // Takes effect at the next probe, which ends the download and marks the task itself as failed as
  // well as the downloader.
  connected = false;
  LogCapture log;
  ASSERT_TRUE(world.RunUntil([&] { return d->IsDone; }, 1000));
  EXPECT_TRUE(d->HasError);
  EXPECT_TRUE(d->downloads()->at(0).HasError);
  EXPECT_TRUE(log.Contains("Internet Connection went down. Aborting downloads"));
  EXPECT_TRUE(log.Contains(LogType::Error, "Finish Errors:\n"));
  EXPECT_FALSE(Chimed(d)) << "no chime after an error";
}

TEST_F(DownloaderTest, InitReplacesTheListUntilStartedThenSharesItsOwn) {
  Downloader* d = Make("Shared");
  auto first = d->Init(List({}));
  auto second = d->Init(List({"a"}));
  EXPECT_EQ(second->size(), 1u) << "a downloader that has not started takes the newer list";
  // Progress stays at 0, so the downloader is still busy when the later calls arrive.
  script->progress["a"] = {0.0f};
  d->StartDownload();
  LogCapture log;
  auto third = d->Init(List({"b", "c"}));
  // A late caller gets the running list instead of its own, so it can follow the download already
  // under way. Its URLs b and c are never started, as the count at the end confirms.
  EXPECT_EQ(third, second);
  EXPECT_TRUE(log.Contains("DownloaderShared:Ignoring Init request because it was already initialized"));
  d->StartDownload();
  EXPECT_TRUE(log.Contains("DownloaderShared:Ignoring StartDownload request because it was already started"));
  EXPECT_EQ(script->started.size(), 1u);
}

TEST_F(DownloaderTest, WithoutATaskListDownloadingAndWaitingRaiseNotInitialized) {
  Downloader* d = Make("None");
  LogCapture log;
  d->StartDownload();
  // The failed start must not leave the downloader marked as started.
  EXPECT_FALSE(d->IsStarted());
  EXPECT_TRUE(log.Contains("Downloader not initialized"));

  // Both halves look for the same text, so the first message has to go before the second is
  // checked.
  log.Clear();
  auto* runner = world.CreateWith<test_support::RoutineRunner>("r");
  runner->StartRoutine(runner->Run(d->WaitForCompletion()));
  world.Step();
  EXPECT_FALSE(runner->done) << "the waiting routine ends with the exception";
  EXPECT_TRUE(log.Contains("Downloader not initialized"));
}

// ---------------------------------------------------------------- the desktop plug-in

class DownloaderPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
    BundlesManager::ResetForTests();
    served = world.dataDir() + "/server";
    Publish("BundlesVersions.txt", "Stream stream.zip 3\nClip clip.mp4 2\n");
    Publish("stream.zip", package_fixtures::SpriteStream());
    Publish("clip.mp4", package_fixtures::Video());
    // The server gets the folder with the files already in place, and its address is known only
    // once it exists, so SetBaseUrl has to follow.
    server = std::make_unique<engine::testing::HttpTestServer>(served);
    BundlesManager::Instance().SetBaseUrl(server->baseUrl());
  }
  void TearDown() override {
    BundlesManager::ResetForTests();
    Tollivar::IO::FileSystemPlugin::SetBasePath("");
  }
  void Publish(const std::string& name, const std::string& content) {
    ASSERT_TRUE(Files::WriteText(served + "/" + name, content));
  }
  // Runs the status routine to its end and returns what it filled in: the URL, destination and
  // version that Fetch passes on, and whether the package is cached.
  std::shared_ptr<DownloadStatus> Status(const std::string& key) {
    auto status = std::make_shared<DownloadStatus>();
    test_support::RunToEnd(world, BundlesManager::GetAssetBundleStatus(key, nullptr, status));
    return status;
  }
  // Runs one task to its end through the plug-in as the downloader polls it.
  bool Fetch(DownloaderPlugin& plugin, const DownloadStatus& s) {
    plugin.DownloaderPluginStartDownload(s.Url, *s.Destination, s.Version);
    EXPECT_TRUE(world.RunUntil(
        [&] {
          // The transfer takes real time while frames can pass much faster, so a short sleep keeps
          // the frame limit from running out first.
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          plugin.DownloaderPluginGetDownloadProgress(s.Url);
          return plugin.DownloaderPluginGetDownloadIsDone(s.Url);
        },
        5000));
    // The outcome has to be read before the task is disposed of, because the plug-in is asked
    // about it by URL.
    bool ok = !plugin.DownloaderPluginGetDownloadHasError(s.Url);
    plugin.DownloaderPluginDisposeDownloadTask(s.Url);
    return ok;
  }
  std::string Folder(const std::string& key) { return *BundlesManager::PackageFolder(key); }

  // Goes after the world: the world's requests keep their connections open until then.
  std::unique_ptr<engine::testing::HttpTestServer> server;
  World world;
  std::string served;
};

TEST_F(DownloaderPluginTest, ALandedPackageIsUnpackedCheckedAndHasItsVersionFileLast) {
  DownloaderPlugin plugin;
  auto stream = Status("Stream");
  ASSERT_FALSE(stream->IsCached);
  EXPECT_EQ(DownloaderPlugin::PathOfFileUrl("file:///" + Folder("Stream") + "/bundle.zip"),
            Folder("Stream") + "/bundle.zip");
  ASSERT_TRUE(Fetch(plugin, *stream));
  // The version file holds the catalogue's version as plain text and is what marks the package as
  // cached.
  EXPECT_EQ(Files::ReadText(Folder("Stream") + "/info.txt"), "3");
  EXPECT_TRUE(Files::FileExists(Folder("Stream") + "/database.xml")) << "unpacked";
  // An archive is not kept once its contents are unpacked, whereas the single-file package further
  // down keeps its bundle.mp4.
  EXPECT_FALSE(Files::Exists(Folder("Stream") + "/bundle.zip"));
  // Asks anew, so this answer rests on what the download left in the package folder.
  EXPECT_TRUE(Status("Stream")->IsCached);

  auto clip = Status("Clip");
  ASSERT_TRUE(Fetch(plugin, *clip));
  EXPECT_EQ(Files::ReadText(Folder("Clip") + "/info.txt"), "2");
  EXPECT_TRUE(Files::FileExists(Folder("Clip") + "/bundle.mp4"));
  EXPECT_TRUE(Files::List(BundlesManager::StagingFolder()).empty()) << "nothing left staged";
}

TEST_F(DownloaderPluginTest, AFailedCutOrBogusAnswerLeavesNoVersionFileAndKeepsTheOldPackage) {
  // The first two faults are set on the server. The third has none: the answer looks successful
  // and only its content is wrong, so the failure has to come from checking the file.
  struct Case {
    const char* name;
    std::function<void(engine::testing::HttpTestServer&)> fault;
  } cases[] = {
      {"500", [](auto& s) { s.FailWith("stream.zip", 500); }},
      {"cut off", [](auto& s) { s.CutAfter("stream.zip", 40); }},
      {"an error page sent as 200", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the fault of the previous case, and the folder is emptied so that an info.txt found
    // later could only come from this attempt.
    server->Reset();
    Files::DeleteRecursive(Folder("Stream"));
    if (c.fault)
      c.fault(*server);
    else
      Publish("stream.zip", "<html>Service unavailable</html>");
    DownloaderPlugin plugin;
    auto stream = Status("Stream");
    LogCapture log;
    EXPECT_FALSE(Fetch(plugin, *stream));
    EXPECT_FALSE(Files::Exists(Folder("Stream") + "/info.txt"));
    EXPECT_FALSE(Status("Stream")->IsCached);
    // Puts the good archive back for the next case and for the part after the loop, which needs
    // one download to succeed.
    Publish("stream.zip", package_fixtures::SpriteStream());
  }
  // A package already cached stays readable when a new version fails to arrive.
  DownloaderPlugin plugin;
  server->Reset();
  ASSERT_TRUE(Fetch(plugin, *Status("Stream")));
  server->CutAfter("stream.zip", 40);
  auto again = Status("Stream");
  // The catalogue still offers version 3, so the newer version is set by hand to make this a
  // genuine update.
  again->Version = "4";
  EXPECT_FALSE(Fetch(plugin, *again));
  // Version 3 and its unpacked files must both survive, so the old package may not be touched
  // before the new one has arrived complete.
  EXPECT_EQ(Files::ReadText(Folder("Stream") + "/info.txt"), "3");
  EXPECT_TRUE(Files::FileExists(Folder("Stream") + "/database.xml"));
}

TEST_F(DownloaderPluginTest, ADestinationOutsideThePackageCacheIsRefused) {
  DownloaderPlugin plugin;
  // One destination is a file URL outside the cache, one has no scheme and one is not a file URL
  // at all.
  for (const char* destination :
       {"file:///tmp/elsewhere/bundle.zip", "relative/bundle.zip", "http://x/bundle.zip"}) {
    SCOPED_TRACE(destination);
    plugin.DownloaderPluginStartDownload("u", destination, "1");
    // No frame has been stepped, so the refusal has to be known as soon as the start call returns,
    // and it is reported as a finished task with an error.
    EXPECT_TRUE(plugin.DownloaderPluginGetDownloadIsDone("u"));
    EXPECT_TRUE(plugin.DownloaderPluginGetDownloadHasError("u"));
    EXPECT_FALSE(plugin.GetAllErrors("u").empty());
  }
}

// ---------------------------------------------------------------- the per-tile routine

class TileDownloadTest : public DownloaderPluginTest {
 protected:
  void SetUp() override {
    // Goes first because it sets served and starts the server; the catalogue written below then
    // replaces the one it published.
    DownloaderPluginTest::SetUp();
    BundlesDataManager::ResetForTests();
    engine::Analytics::ResetForTests();
    // The table's rows for the cartoon and the gift, served by the test server.
    Publish("BundlesVersions.txt", "Cartoon01 clip.mp4 1\nGift01 gift.mp4 1\n");
    Publish("gift.mp4", package_fixtures::Video());
  }
  void TearDown() override {
    // The tests install probes that capture their local variables, so the override must not
    // outlast them.
    Downloader::SetProbeOverride(nullptr);
    BundlesDataManager::ResetForTests();
    DownloaderPluginTest::TearDown();
  }
  std::shared_ptr<TileDownloadResult> Run(TileDownloadRequest request) {
    // Shared with the routine, which fills it in while it runs.
    auto result = std::make_shared<TileDownloadResult>();
    test_support::RunToEnd(world, TileDownload::DownloadBundle(request, result), 40000);
    return result;
  }
};

TEST_F(TileDownloadTest, FetchesTheMissingPackagesThenFindsThemUpToDateWithoutAProbe) {
  std::vector<std::string> states;
  auto request = TileDownloadRequest::ForGallery("Cartoon01", "Cartoon01", nullptr);
  // These callbacks write to states by reference, and the request is used for both runs, so one
  // list records both.
  request.setDownloading = [&](bool on) { states.push_back(on ? "downloading" : "idle"); };
  request.setDownloaded = [&] { states.push_back("downloaded"); };
  auto result = Run(request);
  EXPECT_TRUE(result->downloaded);
  EXPECT_FALSE(result->alreadyUpToDate);
  // The tile is set back to idle before it is told that the package is there.
  EXPECT_EQ(states, (std::vector<std::string>{"downloading", "idle", "downloaded"}));
  EXPECT_EQ(Files::ReadText(Folder("Cartoon01") + "/info.txt"), "1");
  EXPECT_FALSE(BundlesDataManager::IsDownloadInProgress("Cartoon01"));

  world.StepSeconds(2.5);  // the finished downloader goes
  int probes = 0;
  // The comma expression counts the call and then reports a working connection.
  Downloader::SetProbeOverride([&] { return ++probes, true; });
  LogCapture log;
  states.clear();
  result = Run(request);
  EXPECT_TRUE(result->downloaded);
  EXPECT_TRUE(result->alreadyUpToDate);
  EXPECT_TRUE(log.Contains("All bundles are up to date. Elapsed(ms):"));
  EXPECT_EQ(probes, 0);
  // The second run never shows the downloading state, since it finds the package on disk and has
  // nothing to fetch.
  EXPECT_EQ(states, (std::vector<std::string>{"idle", "downloaded"}));
}

TEST_F(TileDownloadTest, ASlowServerIsWaitedForWithTheProgressShownOnTheWay) {
  // The downloader looks at the progress every four seconds of the frames' clock, which a
  // busy machine stretches in wall time: the body trickles in for several seconds so that
  // some look lands while it is on its way.
  server->SlowBody("clip.mp4", 50, 0.1);
  // Started by hand instead of through Run, so that the test can look at the downloader between
  // frames.
  auto result = std::make_shared<TileDownloadResult>();
  auto* runner = world.CreateWith<test_support::RoutineRunner>("slow");
  runner->StartRoutine(runner->Run(TileDownload::DownloadBundle(
      TileDownloadRequest::ForGallery("Cartoon01", "Cartoon01", nullptr), result)));
  std::vector<float> seen;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Looked up again on each frame because the downloader does not exist at first and may be
        // gone later. Only changes are stored, so repeated values do not fill the list.
        if (Downloader* d = Downloader::GetExisting("Cartoon01"))
          if (seen.empty() || seen.back() != d->Progress) seen.push_back(d->Progress);
        return runner->done;
      },
      40000));
  EXPECT_TRUE(result->downloaded);
  // Values of 0 and 1 also appear in a download that jumps straight to its end, so only something
  // strictly between them proves that progress was shown.
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 1; }))
      << "the bar moves while the body trickles in" << ::testing::PrintToString(seen);
  EXPECT_EQ(Files::ReadText(Folder("Cartoon01") + "/info.txt"), "1");
}

TEST_F(TileDownloadTest, FailuresNameTheirPanelKeyAndLeaveTheTileUsable) {
  // A status of 0 means that the server is left working, so the second case can only fail through
  // the probe.
  struct Case {
    const char* name;
    bool connected;
    int status;
    const char* key;
  } cases[] = {
      {"the server answers 500", true, 500, "ErrorMessage"},
      {"no connection at the probe", false, 0, "InternetConnectionRequired"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server->Reset();
    if (c.status) server->FailWith("clip.mp4", c.status);
    Downloader::SetProbeOverride([&] { return c.connected; });
    LogCapture log;
    auto result = Run(TileDownloadRequest::ForGallery("Cartoon01", "Cartoon01", nullptr));
    EXPECT_FALSE(result->downloaded);
    EXPECT_EQ(result->errorKey, c.key);
    EXPECT_TRUE(log.Contains(LogType::Error, std::string("showing ") + c.key));
    EXPECT_FALSE(Files::Exists(Folder("Cartoon01") + "/info.txt"));
    // A flag left set would make the tile look busy and could block the second tap tried at the
    // end.
    EXPECT_FALSE(BundlesDataManager::IsDownloadInProgress("Cartoon01"));
    // Gives the finished downloader its two seconds to disappear, so the next attempt starts with
    // a fresh one and not with the failed result.
    world.StepSeconds(2.5);
  }
  // The user taps again once the server is back: the download goes through.
  server->Reset();
  Downloader::SetProbeOverride(nullptr);
  EXPECT_TRUE(Run(TileDownloadRequest::ForGallery("Cartoon01", "Cartoon01", nullptr))->downloaded);
}

TEST_F(TileDownloadTest, APackageMissingFromTheCatalogueTakesTheVariantsExitStep) {
  Publish("BundlesVersions.txt", "Gift01 gift.mp4 1\n");
  // Drops the manager's state, so that the catalogue without Cartoon01 is the one consulted; the
  // address has to be set again afterwards.
  BundlesManager::ResetForTests();
  BundlesManager::Instance().SetBaseUrl(server->baseUrl());
  auto request = TileDownloadRequest::ForNextEpisodePopup("Cartoon01", "Cartoon01",
                                                          "InteractiveEpisode01", nullptr);
  auto result = Run(request);
  EXPECT_TRUE(result->statusError);
  // Has to be checked before the second request, because that one does ask the application to
  // quit.
  EXPECT_FALSE(engine::Application::isQuitting()) << "the popup only reports it";
  ASSERT_FALSE(engine::Analytics::Events().empty());
  // The popup names its exit event after the episode given as third argument, while the download
  // scene below uses the package's own name.
  EXPECT_EQ(engine::Analytics::Events().back().name, "InteractiveEpisode01:Exit");
  EXPECT_EQ(Downloader::GetExisting("Cartoon01"), nullptr) << "nothing was fetched";

  result = Run(TileDownloadRequest::ForDownloadScene("Cartoon01", "Cartoon01", nullptr));
  EXPECT_TRUE(result->statusError);
  EXPECT_EQ(engine::Analytics::Events().back().name, "Cartoon01:Exit");
  EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(TileDownloadTest, AMutedTileDownloadsWithoutItsChime) {
  // Stands in for the template: a downloader object with its chime.
  engine::SceneObject* object = world.Create("DownloaderGift01");
  auto* source = object->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->clip = std::make_shared<engine::AudioClip>("chime", 1, 1000, std::vector<float>(4000));
  object->AddComponent<Downloader>();
  auto request = TileDownloadRequest::ForDownloadScene("Gift01", "Gift01", nullptr);
  request.muteCompletionSound = true;
  LogCapture log;
  auto result = std::make_shared<TileDownloadResult>();
  test_support::RoutineRunner* runner = world.CreateWith<test_support::RoutineRunner>("r");
  runner->StartRoutine(runner->Run(TileDownload::DownloadBundle(request, result)));
  bool chimed = false;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Remembers a chime seen in any frame; a single look after the end could miss one that had
        // already stopped.
        chimed = chimed || source->isPlaying();
        return runner->done;
      },
      40000));
  EXPECT_TRUE(result->downloaded);
  EXPECT_FALSE(chimed);
  // Muting works by disabling the source. The downloader still tries to play its chime at the end,
  // and the warning below is the trace of that attempt.
  EXPECT_FALSE(source->enabled());
  EXPECT_TRUE(log.Contains(LogType::Warning, "Can not play a disabled audio source"));
}

}  // namespace
