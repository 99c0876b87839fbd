/*
 * Downloads a single cartoon twice through BundlesManager, from a test HTTP server whose one-row
 * catalogue names it, one byte under the size limit and then exactly on it. The short copy must
 * set hasError, log the corrupted bundle and leave neither info.txt nor bundle.mp4; the full one
 * must do the opposite.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "content/bundles_manager.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/world.h"
#include "tests/content/package_fixtures.h"
#include "tests/support/routine_runner.h"

using engine::Files;
using World = engine::testing::World;

namespace {

// A cartoon shorter than 31,000,000 bytes is a truncated download and is not stored.
TEST(CartoonSizeTest, TheSmallestAcceptedCartoonIs31MillionBytes) {
  // Declared ahead of world so that it is destroyed after it, but filled later because its folder
  // comes from world.dataDir().
  std::unique_ptr<engine::testing::HttpTestServer> server;
  World world;
  std::string served = world.dataDir() + "/server";
  ASSERT_TRUE(Files::WriteText(served + "/BundlesVersions.txt", "Cartoon01 cartoon.mp4 1\n"));
  server = std::make_unique<engine::testing::HttpTestServer>(served);
  // The refused size runs first, so its checks for absent files cannot meet files stored by the
  // accepted one.
  for (size_t size : {size_t{30999999}, size_t{31000000}}) {
    BundlesManager::ResetForTests();
    BundlesManager::Instance().SetBaseUrl(server->baseUrl());
    ASSERT_TRUE(Files::WriteText(served + "/cartoon.mp4", package_fixtures::Video(size)));
    engine::LogCapture log;
    test_support::RunToEnd(
        world, BundlesManager::DownloadAssetBundleIfNotCached("Cartoon01", nullptr, nullptr));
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
