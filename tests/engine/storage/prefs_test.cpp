#include "engine/storage/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "prefs_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    Prefs::Close();
    Paths::SetPersistentDataPath(root_.string());
  }
  void TearDown() override {
    Prefs::Close();
    Paths::ResetForTests();
    fs::remove_all(root_);
  }

  fs::path root_;
};

TEST_F(PrefsTest, ValuesSurviveCloseAndReopen) {
  Prefs::SetInt("score", -42);
  Prefs::SetFloat("volume", 0.35f);
  Prefs::SetString("name", "Mia");
  Prefs::SetInt("score", 7);  // overwrite
  Prefs::Close();
  EXPECT_TRUE(fs::exists(root_ / "prefs.sqlite"));

  EXPECT_EQ(Prefs::GetInt("score"), 7);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.35f);
  EXPECT_EQ(Prefs::GetString("name"), "Mia");
  EXPECT_EQ(Prefs::GetInt("missing", 5), 5);
  EXPECT_EQ(Prefs::GetString("missing", "dflt"), "dflt");
}

TEST_F(PrefsTest, EverySetIsCommittedBeforeItReturns) {
  Prefs::SetString("k", "v");
  // A second connection sees only committed data.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((root_ / "prefs.sqlite").c_str(), &other), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(other, "SELECT count(*) FROM prefs WHERE key = 'k'", -1, &st, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 1);
  sqlite3_finalize(st);
  sqlite3_close(other);
}

TEST_F(PrefsTest, AValueReadAsAnotherTypeGivesTheDefault) {
  Prefs::SetInt("i", 3);
  Prefs::SetFloat("f", 2.5f);
  Prefs::SetString("s", "12");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  } cases[] = {
      {"i", 3, -1.0f, "dflt"},
      {"f", -1, 2.5f, "dflt"},
      {"s", -1, -1.0f, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Prefs::GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(Prefs::GetFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(Prefs::GetString(c.key, "dflt"), c.asString);
  }
  // Setting another type replaces the value and its type.
  Prefs::SetString("i", "now text");
  EXPECT_EQ(Prefs::GetInt("i", -1), -1);
  EXPECT_EQ(Prefs::GetString("i"), "now text");
}

TEST_F(PrefsTest, FloatsReadBackBitExact) {
  const float values[] = {0.1f,
                          -0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  for (size_t i = 0; i < std::size(values); ++i)
    Prefs::SetFloat("f" + std::to_string(i), values[i]);
  Prefs::Close();
  for (size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Prefs::HasKey("f" + std::to_string(i)));
    EXPECT_EQ(std::bit_cast<uint32_t>(Prefs::GetFloat("f" + std::to_string(i), 99.0f)),
              std::bit_cast<uint32_t>(values[i]));
  }
}

TEST_F(PrefsTest, HasKeyDeleteKeyAndDeleteAll) {
  Prefs::SetInt("a", 1);
  Prefs::SetString("b", "");
  EXPECT_TRUE(Prefs::HasKey("a"));
  EXPECT_TRUE(Prefs::HasKey("b"));  // an empty string is a stored value
  EXPECT_EQ(Prefs::GetString("b", "dflt"), "");
  EXPECT_FALSE(Prefs::HasKey("c"));

  Prefs::DeleteKey("a");
  Prefs::DeleteKey("never-there");
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("a", 9), 9);
  EXPECT_TRUE(Prefs::HasKey("b"));

  Prefs::SetFloat("c", 1.0f);
  Prefs::DeleteAll();
  Prefs::Close();
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_FALSE(Prefs::HasKey("c"));
}

TEST_F(PrefsTest, LongXmlAndNonAsciiTextRoundTrip) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<progress>\n";
  for (int i = 0; xml.size() < 600 * 1024; ++i)
    xml += "  <scene id=\"" + std::to_string(i) +
           "\" done=\"true\">Ünïcødé &amp; 日本語 🦊</scene>\n";
  xml += "</progress>\n";
  const std::string key = "Fortschritt/Grüße/進捗 🦊";
  std::string withNul("a\0b", 3);
  Prefs::SetString(key, xml);
  Prefs::SetString("nul", withNul);
  Prefs::Close();
  EXPECT_EQ(Prefs::GetString(key), xml);
  EXPECT_EQ(Prefs::GetString("nul"), withNul);
}

TEST_F(PrefsTest, KeysWithQuotesAndSqlAreStoredLiterally) {
  const std::string nasty = "x'); DROP TABLE prefs; -- \"quoted\" %_*";
  Prefs::SetInt("keep", 1);
  Prefs::SetString(nasty, "v");
  EXPECT_EQ(Prefs::GetString(nasty), "v");
  EXPECT_FALSE(Prefs::HasKey("x"));
  EXPECT_FALSE(Prefs::HasKey("x'); DROP TABLE prefs; -- \"quoted\" %__"));  // no LIKE matching
  Prefs::DeleteKey("%");
  EXPECT_TRUE(Prefs::HasKey(nasty));
  EXPECT_EQ(Prefs::GetInt("keep"), 1);
}

TEST_F(PrefsTest, OpenSwitchesFilesAndCloseReturnsToTheDataFolder) {
  Prefs::SetInt("where", 1);
  std::string other = (root_ / "sub" / "other.sqlite").string();
  ASSERT_TRUE(Prefs::Open(other));
  EXPECT_FALSE(Prefs::HasKey("where"));
  Prefs::SetInt("where", 2);
  Prefs::Close();
  EXPECT_EQ(Prefs::GetInt("where"), 1);
  ASSERT_TRUE(Prefs::Open(other));
  EXPECT_EQ(Prefs::GetInt("where"), 2);
}

TEST_F(PrefsTest, AnUnusableDatabaseGivesDefaultsAndIgnoresSets) {
  std::string junk = (root_ / "junk.sqlite").string();
  const std::string garbage(4096, 'z');
  { std::ofstream(junk, std::ios::binary) << garbage; }
  LogCapture log;
  EXPECT_FALSE(Prefs::Open(junk));
  EXPECT_TRUE(log.Contains(LogType::Error, junk));
  EXPECT_EQ(Prefs::GetInt("k", 4), 4);
  EXPECT_EQ(Prefs::GetString("k", "d"), "d");
  EXPECT_FALSE(Prefs::HasKey("k"));
  log.Clear();
  Prefs::SetInt("k", 1);
  EXPECT_TRUE(log.Contains(LogType::Error, "k"));
  Prefs::DeleteAll();
  std::ifstream in(junk, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);

  // A data folder where the database file cannot be made: a folder holds its name.
  Prefs::Close();
  fs::create_directories(root_ / "blocked" / "prefs.sqlite");
  Paths::SetPersistentDataPath((root_ / "blocked").string());
  log.Clear();
  EXPECT_EQ(Prefs::GetFloat("k", 1.5f), 1.5f);
  Prefs::SetFloat("k", 2.0f);
  EXPECT_EQ(Prefs::GetFloat("k", 1.5f), 1.5f);
  EXPECT_TRUE(log.Contains(LogType::Error, "prefs.sqlite"));
}

TEST_F(PrefsTest, ConcurrentSetsAllLand) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 20; ++i)
        Prefs::SetInt("t" + std::to_string(t) + "_" + std::to_string(i), i);
    });
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(Prefs::GetInt("t" + std::to_string(t) + "_" + std::to_string(i), -1), i);
}

}  // namespace
}  // namespace engine
