#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "content/bundles_manager.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/world.h"

using engine::Files;
using World = engine::testing::World;

namespace {

class Waiter : public engine::Behaviour {
 public:
  bool done = false;
  engine::Routine Run(engine::Routine inner) {
    co_await std::move(inner);
    done = true;
  }
};

// A cartoon shorter than 31,000,000 bytes is a truncated download and is not stored.
TEST(CartoonSizeTest, TheSmallestAcceptedCartoonIs31MillionBytes) {
  std::unique_ptr<engine::testing::HttpTestServer> server;
  World world;
  std::string served = world.dataDir() + "/server";
  ASSERT_TRUE(Files::WriteText(served + "/BundlesVersions.txt", "Cartoon01 cartoon.mp4 1\n"));
  server = std::make_unique<engine::testing::HttpTestServer>(served);
  for (size_t size : {size_t{30999999}, size_t{31000000}}) {
    BundlesManager::ResetForTests();
    BundlesManager::Instance().SetBaseUrl(server->baseUrl());
    ASSERT_TRUE(Files::WriteText(served + "/cartoon.mp4", std::string(size, 'v')));
    engine::LogCapture log;
    Waiter* waiter = world.CreateWith<Waiter>("waiter");
    waiter->StartRoutine(
        waiter->Run(BundlesManager::DownloadAssetBundleIfNotCached("Cartoon01", nullptr, nullptr)));
    ASSERT_TRUE(world.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return waiter->done;
        },
        20000));
    bool accepted = size == 31000000;
    EXPECT_EQ(BundlesManager::Instance().hasError, !accepted) << size;
    EXPECT_EQ(log.Contains(engine::LogType::Error, "Download corrupted bundle: Cartoon01"),
              !accepted)
        << size;
    std::string folder = *BundlesManager::PackageFolder("Cartoon01");
    EXPECT_EQ(Files::FileExists(folder + "/info.txt"), accepted) << size;
    EXPECT_EQ(Files::FileExists(folder + "/bundle.mp4"), accepted) << size;
  }
  BundlesManager::ResetForTests();
}

}  // namespace
