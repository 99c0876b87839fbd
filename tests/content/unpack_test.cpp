/*
 * Feeds hand-built archives to the unpacking of one package, Stream, and checks what is left on
 * disk and in the log. Each run starts from an older package with the new bundle.zip beside it. A
 * good archive replaces the folder's content, while a bad one must log its reason, leave the older
 * files untouched and empty the staging folder under Bundles/.unpacking. The inflate limits and
 * BundlesManager are shared by the whole process, so the tests put them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/bundles_manager.h"
#include "engine/assets/asset_bundle.h"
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

// The two rows cover bytes 0 to 4 and 4 to 10, which is exactly the ten bytes of the data.dat in
// Good. Cutting data.dat to five bytes therefore leaves a.png valid and puts b.png past the end.
const char* kIndex = R"(<?xml version="1.0"?>
<ArrayOfSpriteBundleInfo>
  <SpriteBundleInfo startPos="0" size="4" folder="frames" fileName="a.png" />
  <SpriteBundleInfo startPos="4" size="6" folder="frames" fileName="b.png" />
</ArrayOfSpriteBundleInfo>)";

// A package that unpacks and loads, with some of its entries replaced.
std::map<std::string, std::string> Good(const std::map<std::string, std::string>& changes = {}) {
  std::map<std::string, std::string> entries = {{"content/metadata.xml", kIndex},
                                                {"metadata.xml", kIndex},
                                                {"data.dat", "0123456789"},
                                                {"database.xml", "<db/>"}};
  // Assigning by key replaces an entry or adds a new one; it cannot remove one, so a test that
  // needs an entry gone erases it from the returned map.
  for (const auto& [name, content] : changes) entries[name] = content;
  return entries;
}

// The world is a member, so its data folder exists before SetUp asks for the package folder. The
// list gives Stream version 2 while Prepare writes 1 to info.txt, so the package on disk counts as
// the older one.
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
    // old.txt appears in none of the archives, so its presence afterwards tells whether the old
    // folder was kept or replaced.
    ASSERT_TRUE(Files::WriteText(folder + "/old.txt", "previous"));
    ASSERT_TRUE(Files::WriteText(folder + "/info.txt", "1"));
    ASSERT_TRUE(Files::WriteBytes(folder + "/bundle.zip", MakeZip(entries)));
  }
  World world;
  std::string folder;
};

TEST_F(UnpackTest, ReplacesTheFolderWithTheArchiveContentOutsideContent) {
  // There is no metadata.xml at the root here, and the unpacking still succeeds. The name ending
  // in a slash with no content stands for a folder, which must be created although no file lies in
  // it.
  Prepare({{"content/metadata.xml", kIndex},
           {"data.dat", "0123456789"},
           {"database.xml", "<db/>"},
           {"frames/", ""}});
  ASSERT_TRUE(BundlesManager::Instance().UnpackZippedBundle("Stream"));
  EXPECT_TRUE(Files::FileExists(folder + "/data.dat"));
  EXPECT_TRUE(Files::FileExists(folder + "/database.xml"));
  EXPECT_TRUE(Files::DirectoryExists(folder + "/frames"));
  // The content folder only serves the unpacking: its index is read, but the folder is not carried
  // over into the package.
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
  // Each case pairs an archive with a fragment of the error it must log, so a refusal for some
  // other reason does not pass. In the case with two values of 2147483647 each number fits an int
  // but their sum, 4294967294, does not: added in 32 bits it would wrap to -2 and seem to lie
  // inside data.dat. The root index cases keep content/metadata.xml valid, so the fault can only
  // be found in the second file.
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
       "Missing attribute \"size\""},
      // A start near the 64-bit maximum plus a size wraps around in 64-bit arithmetic.
      {"start past the int range",
       Good(
           {{"content/metadata.xml",
             R"(<a><SpriteBundleInfo startPos="9223372036854775800" size="100" folder="" fileName="a.png"/></a>)"}}),
       "is not an integer"},
      {"start in range, end past data.dat",
       Good(
           {{"content/metadata.xml",
             R"(<a><SpriteBundleInfo startPos="2147483647" size="2147483647" folder="" fileName="a.png"/></a>)"}}),
       "outside data.dat"},
      // The files the sprite database reads later.
      {"root index past data.dat", Good({{"data.dat", "01234"}, {"content/metadata.xml", "<a/>"}}),
       "metadata.xml: the row of b.png lies outside data.dat"},
      {"root index malformed",
       Good({{"metadata.xml", "<a><SpriteBundleInfo startPos=\"0\"/></a>"}}),
       "metadata.xml: Missing attribute"},
      {"root index not XML", Good({{"metadata.xml", "<a>"}}), "metadata.xml: "},
      {"configuration malformed", Good({{"database.xml", R"(<db><SpriteStrip name="s"/></db>)"}}),
       "database.xml: Missing attribute"},
      {"configuration not XML", Good({{"database.xml", "<db"}}), "database.xml: "},
  };
  for (const Case& c : cases) {
    // Both folders are cleared for each case, so files left by the case before can neither satisfy
    // nor spoil the checks below.
    Files::DeleteRecursive(folder);
    Files::DeleteRecursive(world.dataDir() + "/Bundles/.unpacking");
    Prepare(c.entries);
    LogCapture log;
    EXPECT_FALSE(BundlesManager::Instance().UnpackZippedBundle("Stream")) << c.name;
    EXPECT_TRUE(log.Contains(LogType::Error, c.log)) << c.name;
    EXPECT_EQ(Files::ReadText(folder + "/old.txt").value_or(""), "previous") << c.name;
    EXPECT_EQ(Files::ReadText(folder + "/info.txt").value_or(""), "1") << c.name;
    // One step up from the staging folder is Bundles, and one step up from Bundles is the data
    // folder; the entry ../evil.txt must turn up in neither.
    EXPECT_FALSE(Files::Exists(world.dataDir() + "/evil.txt"));
    EXPECT_FALSE(Files::Exists(world.dataDir() + "/Bundles/evil.txt"));
    EXPECT_EQ(Files::List(world.dataDir() + "/Bundles/.unpacking").size(), 0u)
        << c.name << ": the staging folder keeps nothing";
  }
  // Without a database.xml there is nothing the sprite database could load.
  Files::DeleteRecursive(folder);
  auto noConfiguration = Good();
  noConfiguration.erase("database.xml");
  Prepare(noConfiguration);
  LogCapture log;
  EXPECT_FALSE(BundlesManager::Instance().UnpackZippedBundle("Stream"));
  EXPECT_TRUE(log.Contains(LogType::Error, "the package has no database.xml"));
}

// Small archives that inflate to a lot: the bytes actually inflated are counted, so the
// unpacking stops at the limit, whatever the archive declares.
TEST_F(UnpackTest, InflatedBytesAreCountedAgainstTheLimits) {
  const auto defaults = engine::AssetBundle::Limits();
  // An entry may now hold 1048576 bytes and a package 2097152, small enough to exceed with
  // archives built in memory.
  engine::AssetBundle::SetLimits({1 << 20, 2 << 20});
  struct Case {
    const char* name;
    std::map<std::string, std::string> entries;
    const char* log;
  };
  // One chunk is 819200 bytes, below the entry limit. Two make 1638400 and still fit a package;
  // the third brings 2457600 and passes the package limit, so that case cannot fail on a single
  // entry.
  const std::string chunk(800 << 10, '\0');
  const Case cases[] = {
      {"one entry", Good({{"filler.bin", std::string(3 << 20, '\0')}}),
       "the archive entry filler.bin inflates to more than the 1048576 bytes an entry may hold"},
      {"the package", Good({{"f1.bin", chunk}, {"f2.bin", chunk}, {"f3.bin", chunk}}),
       "the archive inflates to more than the 2097152 bytes a package may hold"},
  };
  for (const Case& c : cases) {
    Files::DeleteRecursive(folder);
    Prepare(c.entries);
    // Zeros compress so well that the archive stays under 65536 bytes, which shows that its size
    // on disk gives no hint of what it inflates to.
    EXPECT_LT(Files::ReadBytes(folder + "/bundle.zip")->size(), 64u << 10) << c.name;
    LogCapture log;
    EXPECT_FALSE(BundlesManager::Instance().UnpackZippedBundle("Stream")) << c.name;
    EXPECT_TRUE(log.Contains(LogType::Error, c.log)) << c.name;
    EXPECT_EQ(Files::ReadText(folder + "/info.txt").value_or(""), "1") << c.name;
    EXPECT_EQ(Files::List(world.dataDir() + "/Bundles/.unpacking").size(), 0u) << c.name;
  }
  Files::DeleteRecursive(folder);
  // The same chunk once, with the small entries of Good, stays under both limits: the refusals
  // above come from the totals and not from the filler itself.
  Prepare(Good({{"f1.bin", chunk}}));
  EXPECT_TRUE(BundlesManager::Instance().UnpackZippedBundle("Stream")) << "within both limits";
  engine::AssetBundle::SetLimits(defaults);
}

}  // namespace
