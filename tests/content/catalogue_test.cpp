/*
 * Feeds catalogue text straight to BundlesManager::PopulateCrcCache and checks the assetBundles
 * table and the log lines that come out, without any download. The tests share the one
 * BundlesManager instance, so the fixture resets it before and after each test, and the
 * table-driven ones reset it again for each case. The last test adds version files on disk and
 * compares them with the version in the catalogue row.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/bundles_manager.h"
#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"

using engine::LogCapture;
using engine::LogType;
using World = engine::testing::World;

namespace {

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BundlesManager::ResetForTests();
    manager().SetBaseUrl("http://content.test/");
  }
  void TearDown() override { BundlesManager::ResetForTests(); }
  BundlesManager& manager() { return BundlesManager::Instance(); }
  // The ASSERT here leaves only this helper; the calling test goes on with its failure recorded.
  void WriteVersionFile(const std::string& key, const std::string& text) {
    ASSERT_TRUE(engine::Files::WriteText(*BundlesManager::PackageFolder(key) + "/info.txt", text));
  }
  World world;
};

// One catalogue row on its own, and what becomes of it.
struct RowCase {
  const char* line;
  bool accepted;
  const char* log;  // expected error text, or "" for none
};

TEST_F(CatalogueTest, RowsAreAcceptedOrRejectedOneByOne) {
  // Fields are split at spaces, and runs of spaces count as one. A fourth field is tolerated ("3
  // ignored") but a fifth is not ("3 a b"), and a row split by tabs is a single field and so
  // malformed. A blank row is dropped without an error.
  const RowCase cases[] = {
      {"Home HomeConfig.unity3d 3", true, ""},
      {"Home HomeConfig.unity3d 3 ignored", true, ""},
      {"Home  HomeConfig.unity3d   3  ", true, ""},
      {"Home HomeConfig.unity3d 3\r", true, ""},
      {"Home HomeConfig.unity3d +7", true, ""},
      {"Home HomeConfig.unity3d 3 a b", false,
       "Found malformed crc row config:'Home HomeConfig.unity3d 3 a b'"},
      {"Home\tHomeConfig.unity3d\t3", false,
       "Found malformed crc row config:'Home\tHomeConfig.unity3d\t3'"},
      {"Home HomeConfig.unity3d x", false, "'\nInput string was not in a correct format."},
      {"Home HomeConfig.unity3d 99999999999", false, "too large or too small"},
      {"Home HomeConfig 3", false, "'\nThe file name has no extension."},
      {"../Home HomeConfig.unity3d 3", false, "leaves its folder"},
      {"Home ../HomeConfig.unity3d 3", false, "leaves its folder"},
      {"   ", false, ""},
      // Keys that would name the cache's own files.
      {"BundlesCrcCache.txt a.mp4 1", false, "stored catalogue copy"},
      {"info.txt a.mp4 1", false, "version file"},
      {"Ep/Info.TXT a.mp4 1", false, "version file"},
      {".unpacking a.mp4 1", false, "beginning with a dot"},
      {"Ep/.bundle.mp4.tmp12-0 a.mp4 1", false, "beginning with a dot"},
  };
  for (const RowCase& c : cases) {
    BundlesManager::ResetForTests();
    LogCapture log;
    manager().PopulateCrcCache(c.line);
    EXPECT_EQ(manager().assetBundles.size(), c.accepted ? 1u : 0u) << c.line;
    // An empty text demands that no error at all was logged, so the blank row must be refused
    // silently.
    if (*c.log) {
      EXPECT_TRUE(log.Contains(LogType::Error, c.log)) << c.line;
    } else {
      EXPECT_EQ(log.Count(LogType::Error), 0) << c.line;
    }
  }
}

// A package folder inside another's is refused where the outer one's unpacking would replace
// it or its files would collide with it; inside a single-file package it is accepted.
TEST_F(CatalogueTest, NestedKeysOnlyWhereTheOuterFolderCannotOverwriteThem) {
  // The first two cases hold the same two rows in both orders: whichever comes first stays, and
  // the later one is refused. Ep/One and Ep/OneMore share leading letters but not a folder, so a
  // plain prefix comparison would wrongly refuse the second. Ep/bundle.bundle is refused because
  // the package Ep keeps its own file under that name.
  struct Case {
    const char* rows;
    std::vector<std::string> accepted;
    const char* refusedRow;  // null: none
  } cases[] = {
      {"Ep/One one.mp4 1\nEp two.zip 1\n", {"Ep/One"}, "Ep two.zip 1"},
      {"Ep two.zip 1\nEp/One one.mp4 1\n", {"Ep"}, "Ep/One one.mp4 1"},
      {"Ep ep.bundle 1\nEp/One one.mp4 1\nEp/One/Deeper d.mp4 1\n",
       {"Ep", "Ep/One", "Ep/One/Deeper"}, nullptr},
      {"Ep/One/Deeper d.mp4 1\nEp ep.bundle 1\n", {"Ep/One/Deeper", "Ep"}, nullptr},
      {"Ep ep.bundle 1\nEp/bundle.bundle b.mp4 1\n", {"Ep"}, "Ep/bundle.bundle b.mp4 1"},
      {"Ep ep.mp4 1\nEp/Bundles x.mp4 1\n", {"Ep"}, "Ep/Bundles x.mp4 1"},
      {"Ep/One one.mp4 1\nEp/OneMore m.mp4 1\nEp/One one.mp4 2\n", {"Ep/One", "Ep/OneMore"},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    BundlesManager::ResetForTests();
    LogCapture log;
    manager().PopulateCrcCache(c.rows);
    auto& b = manager().assetBundles;
    EXPECT_EQ(b.size(), c.accepted.size());
    for (const std::string& key : c.accepted) EXPECT_EQ(b.count(key), 1u) << key;
    if (c.refusedRow) {
      EXPECT_TRUE(log.Contains(LogType::Error, std::string("Found malformed crc row config:'") +
                                                   c.refusedRow + "'"));
      EXPECT_TRUE(log.Contains(LogType::Error, "overlaps the folder of the package"));
    }
    // With exactly one error allowed, the quoted row and the overlap reason must stand in the same
    // log entry.
    EXPECT_EQ(log.Count(LogType::Error), c.refusedRow ? 1 : 0);
  }
  // Reads the table left by the last case, whose third row gives Ep/One again with version 2; that
  // case has to stay last.
  EXPECT_EQ(manager().assetBundles.at("Ep/One").version, 2) << "a repeated key is no overlap";
}

TEST_F(CatalogueTest, ReferencesTakeTheirTypeAndUrlFromTheRow) {
  manager().PopulateCrcCache(
      "A a.unity3d 1\nB b.zip 2\nC c.mp4 3\nD d.ZIP 4\nA later.unity3d 5\n"
      "InteractiveEpisode01Package/Episode01_Scene01 s01.unity3d 6\n");
  auto& b = manager().assetBundles;
  // Six rows give five entries because A occurs twice. This is an ASSERT since the at() calls
  // below would throw on a missing key.
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b.at("A").fileName, "later.unity3d") << "the later row wins";
  EXPECT_EQ(b.at("A").version, 5);
  EXPECT_EQ(b.at("B").type, BundlesManager::BundleType::SpriteStream);
  EXPECT_EQ(b.at("C").type, BundlesManager::BundleType::Video);
  EXPECT_EQ(b.at("D").type, BundlesManager::BundleType::EngineBundle)
      << "the extension test is exact";
  EXPECT_EQ(b.at("B").extension, ".zip");
  // rfind with position 0 asks whether the URL starts with this text; what follows rnd= is left
  // open.
  EXPECT_EQ(b.at("B").url.rfind("http://content.test/b.zip?rnd=", 0), 0u) << b.at("B").url;
  EXPECT_EQ(*manager().GetAssetBundleCachedPath("InteractiveEpisode01Package/Episode01_Scene01"),
            "Bundles/InteractiveEpisode01Package/Episode01_Scene01/bundle.unity3d");
  // Capturing starts only here, after the successful lookups. An unknown key gives an empty path
  // or version 0 and an error entry, not an exception.
  LogCapture log;
  EXPECT_FALSE(manager().GetAssetBundleCachedPath("Nope"));
  EXPECT_EQ(manager().GetAssetBundleVersion("Nope"), 0);
  EXPECT_TRUE(log.Contains(LogType::Error, "Requested a not registered bundle: Nope"));
  EXPECT_TRUE(
      log.Contains(LogType::Error, "Requested a version for a not registered bundle: Nope"));
}

TEST_F(CatalogueTest, CachedVersionTest) {
  manager().PopulateCrcCache("P p.unity3d 4\n");
  // The reference stays valid through the loop because the catalogue is neither reset nor filled
  // again.
  const auto& ref = manager().assetBundles.at("P");
  struct Case {
    const char* file;  // nullptr: no version file
    bool ignoreVersion;
    bool cached;
  };
  // The catalogue says 4, so only a file that reads as 4 counts, with surrounding white space
  // allowed. Ignoring the version accepts "junk" and "3" as well, but an empty file is still not
  // cached.
  const Case cases[] = {
      {nullptr, false, false}, {"", false, false},  {"4", false, true},     {" 4\r\n", false, true},
      {"3", false, false},     {"5", false, false}, {"junk", false, false}, {"junk", true, true},
      {"", true, false},       {"3", true, true},
  };
  for (const Case& c : cases) {
    // Without this the case that expects no version file would depend on its place in the table.
    engine::Files::DeleteRecursive(*BundlesManager::PackageFolder("P"));
    if (c.file) WriteVersionFile("P", c.file);
    LogCapture log;
    EXPECT_EQ(manager().IsCached("P", ref, c.ignoreVersion, true), c.cached)
        << (c.file ? c.file : "(none)") << " ignore=" << c.ignoreVersion;
    // A newer copy on disk is not cached either, since the versions must be equal, but it also
    // earns a warning.
    if (c.file && std::string(c.file) == "5") {
      EXPECT_TRUE(
          log.Contains(LogType::Warning, "Bundle: P cached version is greater than expected one"));
    }
  }
}

}  // namespace
