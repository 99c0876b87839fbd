#include <gtest/gtest.h>

#include <string>

#include "content/bundles_manager.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "tests/support/zip_builder.h"

using engine::Files;
using engine::LogCapture;
using engine::LogType;
using test_support::MakeZip;
using World = engine::testing::World;

namespace {

const char* kIndex = R"(<?xml version="1.0"?>
<ArrayOfSpriteBundleInfo>
  <SpriteBundleInfo startPos="0" size="4" folder="frames" fileName="a.png" />
  <SpriteBundleInfo startPos="4" size="6" folder="frames" fileName="b.png" />
</ArrayOfSpriteBundleInfo>)";

class UnpackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BundlesManager::ResetForTests();
    BundlesManager::Instance().PopulateCrcCache("Stream stream.zip 2\n");
    folder = *BundlesManager::PackageFolder("Stream");
  }
  void TearDown() override { BundlesManager::ResetForTests(); }
  // An older package in place, and the new archive beside it.
  void Prepare(const std::map<std::string, std::string>& entries) {
    ASSERT_TRUE(Files::WriteText(folder + "/old.txt", "previous"));
    ASSERT_TRUE(Files::WriteText(folder + "/info.txt", "1"));
    ASSERT_TRUE(Files::WriteBytes(folder + "/bundle.zip", MakeZip(entries)));
  }
  World world;
  std::string folder;
};

TEST_F(UnpackTest, ReplacesTheFolderWithTheArchiveContentOutsideContent) {
  Prepare({{"content/metadata.xml", kIndex},
           {"data.dat", "0123456789"},
           {"database.xml", "<db/>"},
           {"frames/", ""}});
  ASSERT_TRUE(BundlesManager::Instance().UnpackZippedBundle("Stream"));
  EXPECT_TRUE(Files::FileExists(folder + "/data.dat"));
  EXPECT_TRUE(Files::FileExists(folder + "/database.xml"));
  EXPECT_TRUE(Files::DirectoryExists(folder + "/frames"));
  EXPECT_FALSE(Files::Exists(folder + "/content"));
  EXPECT_FALSE(Files::Exists(folder + "/bundle.zip"));
  EXPECT_FALSE(Files::Exists(folder + "/old.txt"));
  EXPECT_FALSE(Files::Exists(folder + "/info.txt"))
      << "the version file is the caller's to write, last";
}

TEST_F(UnpackTest, ABadArchiveLeavesThePreviousPackageAsItWas) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> entries;
    const char* log;
  };
  const Case cases[] = {
      {"entry leaves the package",
       {{"../evil.txt", "x"}, {"content/metadata.xml", kIndex}, {"data.dat", "0123456789"}},
       "leaves the package"},
      {"no index", {{"data.dat", "0123456789"}}, "no content/metadata.xml"},
      {"row past the end of data.dat",
       {{"content/metadata.xml", kIndex}, {"data.dat", "01234"}},
       "outside data.dat"},
      {"row without size",
       {{"content/metadata.xml",
         R"(<a><SpriteBundleInfo startPos="0" folder="" fileName="a.png"/></a>)"},
        {"data.dat", "0123"}},
       "lacks"},
  };
  for (const Case& c : cases) {
    Files::DeleteRecursive(folder);
    Prepare(c.entries);
    LogCapture log;
    EXPECT_FALSE(BundlesManager::Instance().UnpackZippedBundle("Stream")) << c.name;
    EXPECT_TRUE(log.Contains(LogType::Error, c.log)) << c.name;
    EXPECT_EQ(Files::ReadText(folder + "/old.txt").value_or(""), "previous") << c.name;
    EXPECT_EQ(Files::ReadText(folder + "/info.txt").value_or(""), "1") << c.name;
    EXPECT_FALSE(Files::Exists(world.dataDir() + "/evil.txt"));
    EXPECT_FALSE(Files::Exists(world.dataDir() + "/Bundles/evil.txt"));
  }
}

}  // namespace
