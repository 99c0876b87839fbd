/*
 * Runs DownloadTasks against a loopback HTTP server and checks what is left on disk. Tasks are
 * looked up by URL through static calls, while data arrives in a temporary file beside the
 * destination and takes the final name on success. The tests therefore look at the folder's file
 * names as well as the task's state, since a leftover temporary file would show there. Destroying
 * the engine's World ends running downloads.
 */
#include "engine/net/download_task.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/http_test_server.h"
#include "engine/testing/world.h"
#include "tests/engine/net/net_test_support.h"

using namespace engine;
using World = engine::testing::World;
using engine::testing::HttpTestServer;
using nettest::WaitUntil;

namespace {

// Member order matters: the server reads the path of served while it is constructed, and members
// are destroyed in reverse, so both folders outlive the server and the World.
class DownloadTaskTest : public ::testing::Test {
 protected:
  nettest::TempFolder served;
  nettest::TempFolder downloads;
  HttpTestServer server{served.path()};
  World world;
  std::string body = nettest::Pattern(300 * 1024);

  void SetUp() override { served.Write("pack.zip", body); }
  // TearDown runs before the members are destroyed, so downloads are shut down while the server
  // and folders still exist.
  void TearDown() override { DownloadTasks::Shutdown(); }

  std::string Url() const { return server.baseUrl() + "pack.zip"; }
  std::string Dest() const { return downloads.path() + "/pack.zip"; }
  bool Finish(const std::string& url) {
    return WaitUntil([&] { return DownloadTasks::IsDone(url); });
  }
};

TEST_F(DownloadTaskTest, CompleteDownloadIsRenamedIntoPlace) {
  std::string fileUrl = "file://" + served.path() + "/pack.zip";
  for (const std::string& url : {Url(), fileUrl}) {
    SCOPED_TRACE(url);
    std::error_code ec;
    // Both rounds write the same destination; without the removal the file URL could pass on the
    // file left by the HTTP round.
    std::filesystem::remove(Dest(), ec);
    auto task = DownloadTasks::Start(url, Dest());
    ASSERT_TRUE(Finish(url));
    EXPECT_EQ(DownloadTasks::Error(url), "");
    EXPECT_EQ(DownloadTasks::Progress(url), 1);
    EXPECT_EQ(nettest::ReadFile(Dest()), body);
    EXPECT_EQ(downloads.Names(), std::vector<std::string>{"pack.zip"});
  }
  EXPECT_EQ(DownloadTasks::Progress("http://127.0.0.1:1/unknown"), -1);
  EXPECT_FALSE(DownloadTasks::IsDone("http://127.0.0.1:1/unknown"));
}

TEST_F(DownloadTaskTest, ALargeDownloadKeepsEveryByte) {
  // Large enough that the file is flushed to disk in slices while it arrives.
  std::string large = nettest::Pattern(10 * 1024 * 1024 + 123);
  served.Write("large.bin", large);
  std::string url = server.baseUrl() + "large.bin";
  DownloadTasks::Start(url, downloads.path() + "/large.bin");
  ASSERT_TRUE(Finish(url));
  EXPECT_EQ(DownloadTasks::Error(url), "");
  // A plain bool keeps a failure from printing two 10 MB strings.
  EXPECT_TRUE(nettest::ReadFile(downloads.path() + "/large.bin") == large);
  EXPECT_EQ(downloads.Names(), std::vector<std::string>{"large.bin"});
}

TEST_F(DownloadTaskTest, FailureLeavesDestinationAsItWasAndNoTemporaryFile) {
  struct Case {
    const char* name;
    int status;
    size_t cutAfter;
  } cases[] = {{"404", 404, 0}, {"500", 500, 0}, {"cut", 0, 50000}};
  for (const Case& c : cases) {
    for (bool earlierFile : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (earlierFile ? " over an earlier file" : ""));
      // Clears the failure set up by the round before, so that the cut case is not answered with
      // the 500 status.
      server.Reset();
      if (c.status) server.FailWith("pack.zip", c.status);
      if (c.cutAfter) server.CutAfter("pack.zip", c.cutAfter);
      std::error_code ec;
      std::filesystem::remove(Dest(), ec);
      if (earlierFile) downloads.Write("pack.zip", "earlier version");
      DownloadTasks::Start(Url(), Dest());
      ASSERT_TRUE(Finish(Url()));
      EXPECT_NE(DownloadTasks::Error(Url()), "");
      if (earlierFile) {
        EXPECT_EQ(nettest::ReadFile(Dest()), "earlier version");
        EXPECT_EQ(downloads.Names(), std::vector<std::string>{"pack.zip"});
      } else {
        EXPECT_EQ(downloads.Names(), std::vector<std::string>{});
      }
    }
  }
}

TEST_F(DownloadTaskTest, SecondStartWhileRunningReturnsTheSameTask) {
  // The 300 KiB body goes out in pieces of 200 KiB with a 0.3 s pause, which keeps the first task
  // running when the second Start comes.
  server.SlowBody("pack.zip", 200 * 1024, 0.3);
  auto first = DownloadTasks::Start(Url(), Dest());
  auto second = DownloadTasks::Start(Url(), Dest());
  EXPECT_EQ(first, second);
  ASSERT_TRUE(Finish(Url()));
  EXPECT_EQ(first->error(), "");
  EXPECT_EQ(server.RequestCount("pack.zip"), 1);

  // Once finished, the URL downloads afresh.
  auto again = DownloadTasks::Start(Url(), Dest());
  EXPECT_NE(again, first);
  ASSERT_TRUE(Finish(Url()));
  EXPECT_EQ(server.RequestCount("pack.zip"), 2);
}

TEST_F(DownloadTaskTest, DisposeCancelsAndRemovesTheTemporaryFile) {
  downloads.Write("pack.zip", "earlier version");
  server.SlowBody("pack.zip", 1000, 0.1);
  auto task = DownloadTasks::Start(Url(), Dest());
  ASSERT_TRUE(WaitUntil([&] { return downloads.Names().size() == 2; }));  // the .part file
  // Dispose drops the URL at once, while the task itself may end a little later; that is why the
  // wait below asks the task and not IsDone(url).
  DownloadTasks::Dispose(Url());
  EXPECT_FALSE(DownloadTasks::IsDone(Url()));
  EXPECT_EQ(DownloadTasks::Progress(Url()), -1);
  ASSERT_TRUE(WaitUntil([&] { return task->isDone(); }));
  EXPECT_EQ(task->error(), "cancelled");
  EXPECT_EQ(downloads.Names(), std::vector<std::string>{"pack.zip"});
  EXPECT_EQ(nettest::ReadFile(Dest()), "earlier version");
}

TEST(DownloadTaskEngineTest, EngineDestructionStopsRunningDownloads) {
  nettest::TempFolder served;
  nettest::TempFolder downloads;
  served.Write("pack.zip", nettest::Pattern(100 * 1024));
  HttpTestServer server(served.path());
  server.SlowBody("pack.zip", 100, 0.1);
  auto world = std::make_unique<World>();
  auto task = DownloadTasks::Start(server.baseUrl() + "pack.zip", downloads.path() + "/pack.zip");
  // Waits for the request to reach the server, so that the World is destroyed during a transfer
  // and not before it.
  ASSERT_TRUE(WaitUntil([&] { return server.RequestCount("pack.zip") == 1; }));
  world.reset();
  // No waiting here: by the time the World is destroyed the task must be finished and its
  // temporary file gone.
  EXPECT_TRUE(task->isDone());
  EXPECT_EQ(task->error(), "cancelled");
  EXPECT_EQ(downloads.Names(), std::vector<std::string>{});
}

}  // namespace
