/*
 * Checks the gzip folder pack in both directions: a tree packed and unpacked again, then packs
 * written record by record with faults in them. WriteRecord produces the raw layout, which lets a
 * test announce a false length or a path outside the target. Unpacking works record by record, so
 * files before the faulty record stay on disk while the faulty one leaves nothing.
 */
#include "content/zip_utils.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"

using engine::Files;
using World = engine::testing::World;

namespace {

// One record; `announced` is the content length written in the record (-1: the real one).
void WriteRecord(gzFile z, const std::u16string& path, const std::string& content,
                 int32_t announced = -1) {
  // Lowest byte first, whatever the machine's own order: 1000 is written as E8 03 00 00.
  auto put32 = [&](int32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    gzwrite(z, b, 4);
  };
  // The length counts UTF-16 units and not bytes; first.txt is announced as 9 and takes 18 bytes.
  put32(static_cast<int32_t>(path.size()));
  for (char16_t u : path) {
    uint8_t b[2] = {uint8_t(u), uint8_t(u >> 8)};
    gzwrite(z, b, 2);
  }
  put32(announced >= 0 ? announced : static_cast<int32_t>(content.size()));
  gzwrite(z, content.data(), static_cast<unsigned>(content.size()));
}

TEST(ZipUtilsTest, PacksAndUnpacksAFolderTree) {
  World world;
  std::string in = world.dataDir() + "/in", out = world.dataDir() + "/out";
  ASSERT_TRUE(Files::WriteText(in + "/a.txt", "alpha"));
  // The explicit length keeps the leading zero byte; built from the pointer alone the string would
  // be empty.
  ASSERT_TRUE(Files::WriteText(in + "/sub/deeper/b.bin", std::string("\0\1\2", 3)));
  // This name has 9 bytes in UTF-8 but 7 units in UTF-16, so a length counted in the wrong unit
  // would break the round trip.
  ASSERT_TRUE(Files::WriteText(in + "/sub/\xc3\xa9t\xc3\xa9.txt", "summer"));
  ASSERT_TRUE(Files::WriteText(in + "/empty.txt", ""));
  std::vector<float> steps;
  ASSERT_TRUE(ZipUtils::CompressDirectory(in, world.dataDir() + "/pack.gz",
                                          [&](float p) { steps.push_back(p); }));
  // Progress is reported once per file, the empty one included, and ends at exactly 1.
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_FLOAT_EQ(steps.back(), 1.0f);
  std::vector<std::string> seen;
  ASSERT_TRUE(ZipUtils::DecompressToDirectory(world.dataDir() + "/pack.gz", out,
                                              [&](const std::string& p) { seen.push_back(p); }));
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(Files::ReadText(out + "/a.txt"), "alpha");
  EXPECT_EQ(Files::ReadText(out + "/sub/deeper/b.bin"), std::string("\0\1\2", 3));
  EXPECT_EQ(Files::ReadText(out + "/sub/\xc3\xa9t\xc3\xa9.txt"), "summer");
  EXPECT_EQ(Files::ReadText(out + "/empty.txt"), "");
}

TEST(ZipUtilsTest, ARecordThatLeavesTheFolderOrLiesAboutItsLengthIsRefused) {
  World world;
  struct Case {
    const char* name;
    std::u16string path;
    std::string content;
    bool truncate;
  };
  const Case cases[] = {{"parent path", u"../escape.txt", "x", false},
                        {"absolute path", u"/tmp/escape.txt", "x", false},
                        {"content shorter than announced", u"ok.txt", "abcdef", true}};
  for (const Case& c : cases) {
    std::string pack = world.dataDir() + "/bad.gz";
    gzFile z = gzopen(pack.c_str(), "wb");
    WriteRecord(z, u"first.txt", "fine");
    // The third case announces 1000 bytes but holds 6 and is the last record, so the pack ends in
    // the middle of its content.
    WriteRecord(z, c.path, c.content, c.truncate ? 1000 : -1);
    gzclose(z);
    engine::LogCapture log;
    std::string out = world.dataDir() + "/out-" + c.name;
    EXPECT_FALSE(ZipUtils::DecompressToDirectory(pack, out)) << c.name;
    // Exactly one error: the unpacking stops at the bad record and reports it once.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1) << c.name;
    EXPECT_EQ(Files::ReadText(out + "/first.txt"), "fine") << c.name;
    EXPECT_FALSE(Files::Exists(world.dataDir() + "/escape.txt")) << c.name;
    EXPECT_FALSE(Files::Exists(out + "/ok.txt")) << c.name;
  }
}

// A pack of a few kilobytes may hold records of gigabytes: the limits stop it first.
TEST(ZipUtilsTest, RecordsPastTheInflateLimitsAreRefused) {
  World world;
  const auto defaults = engine::AssetBundle::Limits();
  engine::AssetBundle::SetLimits({1 << 20, 2 << 20});
  const std::string chunk(800 << 10, '\0');
  struct Case {
    const char* name;
    std::vector<std::string> records;
    const char* log;
    size_t written;
  };
  // The last number is how many files must remain. In the first case "small" is written and the
  // record of 3145728 bytes passes the entry limit of 1048576. In the second, two chunks make
  // 1638400 bytes and the third would pass 2097152, so two files stay.
  const Case cases[] = {
      {"one record", {"small", std::string(3 << 20, '\0')}, "an entry may hold", 1},
      {"all records", {chunk, chunk, chunk}, "bytes a package may hold", 2},
  };
  for (const Case& c : cases) {
    std::string pack = world.dataDir() + "/big.gz";
    gzFile z = gzopen(pack.c_str(), "wb");
    // The names r0, r1 and r2 differ, so no record overwrites another and the file count equals
    // the records written.
    for (size_t i = 0; i < c.records.size(); ++i)
      WriteRecord(z, u"r" + std::u16string(1, u'0' + static_cast<char16_t>(i)), c.records[i]);
    gzclose(z);
    engine::LogCapture log;
    std::string out = world.dataDir() + "/out-" + c.name;
    EXPECT_FALSE(ZipUtils::DecompressToDirectory(pack, out)) << c.name;
    EXPECT_TRUE(log.Contains(engine::LogType::Error, c.log)) << c.name;
    EXPECT_EQ(Files::List(out).size(), c.written) << c.name;
  }
  // The limits are static and would otherwise stay lowered for later tests in this process.
  engine::AssetBundle::SetLimits(defaults);
}

}  // namespace
