/*
 * Tests the key-value store kept in an SQLite file, from plain sets and gets to damaged files and
 * deferred writes. Prefs is static and opens its store on first use, so tests call Close to force
 * the next access to read from disk. Durability is checked through a separate SQLite connection,
 * which sees only what was committed. For deferred sets, whose values are built later by a writer,
 * a gate holds that writer at a known point so that races can be played out in a fixed order.
 * Flush, Close, pausing the engine and ending it must each wait for those writes.
 */
#include "engine/storage/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The store is shared by the whole process, so it is closed before the data path changes; a store
// still open from elsewhere would otherwise take the writes. TearDown closes it again before the
// files are deleted.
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

  // The first access after Close opens the file again, so these values come from disk and not from
  // memory.
  EXPECT_EQ(Prefs::GetInt("score"), 7);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.35f);
  EXPECT_EQ(Prefs::GetString("name"), "Mia");
  EXPECT_EQ(Prefs::GetInt("missing", 5), 5);
  EXPECT_EQ(Prefs::GetString("missing", "dflt"), "dflt");
}

// Nothing is closed or flushed between the set and the query, so the row can be visible only if
// SetString had already committed it.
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
  // Each row stores one type and reads it as all three. No conversion takes place: the string "12"
  // read as an int gives the default -1, not 12.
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
    // Compares bits because == would be wrong both ways: NaN is unequal to itself, and -0.0 equals
    // 0.0. The default of 99 shows up if a value was stored but could not be read back as a float.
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
  // Deleting a key that was never set has no effect on the others.
  Prefs::DeleteKey("never-there");
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("a", 9), 9);
  EXPECT_TRUE(Prefs::HasKey("b"));

  Prefs::SetFloat("c", 1.0f);
  Prefs::DeleteAll();
  // Reopening shows that DeleteAll reached the file.
  Prefs::Close();
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_FALSE(Prefs::HasKey("c"));
}

TEST_F(PrefsTest, LongXmlAndNonAsciiTextRoundTrip) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<progress>\n";
  // Grows the text past 600 KiB, with characters of two, three and four UTF-8 bytes in each line.
  for (int i = 0; xml.size() < 600 * 1024; ++i)
    xml += "  <scene id=\"" + std::to_string(i) +
           "\" done=\"true\">Ünïcødé &amp; 日本語 🦊</scene>\n";
  xml += "</progress>\n";
  const std::string key = "Fortschritt/Grüße/進捗 🦊";
  // The explicit length of 3 keeps the zero byte inside the string; built from the literal alone
  // it would end after "a". The store must therefore go by length, not by terminator.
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
  // As a LIKE pattern this would match the stored key, since its last underscore can stand for the
  // asterisk. With exact comparison it is just another key.
  EXPECT_FALSE(Prefs::HasKey("x'); DROP TABLE prefs; -- \"quoted\" %__"));  // no LIKE matching
  // Taken as a pattern, "%" would delete everything; here it must delete nothing.
  Prefs::DeleteKey("%");
  EXPECT_TRUE(Prefs::HasKey(nasty));
  EXPECT_EQ(Prefs::GetInt("keep"), 1);
}

TEST_F(PrefsTest, OpenSwitchesFilesAndCloseReturnsToTheDataFolder) {
  Prefs::SetInt("where", 1);
  std::string other = (root_ / "sub" / "other.sqlite").string();
  // The folder "sub" does not exist yet, so Open has to create it along with the file.
  ASSERT_TRUE(Prefs::Open(other));
  EXPECT_FALSE(Prefs::HasKey("where"));
  Prefs::SetInt("where", 2);
  Prefs::Close();
  // An explicitly opened file lasts until Close. The next access falls back to the data folder,
  // where the value is still 1.
  EXPECT_EQ(Prefs::GetInt("where"), 1);
  ASSERT_TRUE(Prefs::Open(other));
  EXPECT_EQ(Prefs::GetInt("where"), 2);
}

// A store SQLite finds damaged is never deleted: it is kept aside whole, with its log, and
// the app goes on with a new store.
TEST_F(PrefsTest, ADamagedStoreIsKeptAsideAndANewOneIsStarted) {
  const std::string path = (root_ / "prefs.sqlite").string();
  auto notADatabase = [&] { std::ofstream(path, std::ios::binary) << std::string(4096, 'z'); };
  auto damagedPage = [&] {
    // Enough rows for several pages; then one page inside the file is overwritten.
    Prefs::Open(path);
    // 200 rows of 100 characters make at least 20,000 bytes, so the file reaches well beyond the
    // spot overwritten below.
    for (int i = 0; i < 200; ++i)
      Prefs::SetString("row" + std::to_string(i), std::string(100, 'r'));
    // Closed first, so that the rows are in the file and the store is not in use while its bytes
    // are changed.
    Prefs::Close();
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    // Offset 8292 lies in the third block of 4096 bytes. The file header is untouched, so the file
    // still looks like a database at first sight.
    file.seekp(2 * 4096 + 100);
    file << std::string(500, '\x7f');
  };
  auto withStaleLog = [&] {
    notADatabase();
    std::ofstream(path + "-wal", std::ios::binary) << std::string(5000, 'w');
  };
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {{"not a database", notADatabase},
               {"a damaged page", damagedPage},
               {"not a database, with a log", withStaleLog}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The checks at the end of the previous case opened the store again, so it must be closed
    // before its folder is wiped.
    Prefs::Close();
    fs::remove_all(root_);
    fs::create_directories(root_);
    c.make();
    auto read = [](const std::string& file) {
      std::ifstream in(file, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Taken before Prefs touches the file, as the kept copy is compared with it byte for byte.
    const std::string original = read(path);
    const bool hadLog = fs::exists(path + "-wal");
    const std::string originalLog = read(path + "-wal");

    LogCapture log;
    EXPECT_EQ(Prefs::GetInt("k", 4), 4);  // the first use opens the store
    std::vector<fs::path> kept;           // the kept database files, not their logs
    for (const auto& entry : fs::directory_iterator(root_)) {
      std::string name = entry.path().filename().string();
      // Kept files carry ".damaged-" in their names. Log and shared memory files are left out, so
      // exactly one entry should remain per case.
      if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
          !name.ends_with("-shm"))
        kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read(kept[0].string()), original);
    if (hadLog) {
      // The log must move together with its database under a matching name; left behind, it would
      // sit beside the new store.
      EXPECT_EQ(read(kept[0].string() + "-wal"), originalLog);
    }
    // The whole recovery gives one error, and it names the kept file so that the data can be
    // found.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, kept[0].string()));

    Prefs::SetInt("k", 1);
    Prefs::Close();
    EXPECT_EQ(Prefs::GetInt("k"), 1);
    // The damaged page case had stored row1; its absence shows that the new store starts empty
    // instead of taking over old rows.
    EXPECT_FALSE(Prefs::HasKey("row1"));
  }
}

TEST_F(PrefsTest, AStoreThatCannotBeOpenedGivesDefaultsAndIgnoresSets) {
  // A data folder where the database file cannot be made: a folder holds its name.
  fs::create_directories(root_ / "blocked" / "prefs.sqlite");
  // No Close is needed here: SetUp closed the store and nothing has opened it since, so the first
  // Get below uses this path.
  Paths::SetPersistentDataPath((root_ / "blocked").string());
  LogCapture log;
  EXPECT_EQ(Prefs::GetFloat("k", 1.5f), 1.5f);
  Prefs::SetFloat("k", 2.0f);
  Prefs::SetStringDeferred("s", [] { return std::string("v"); });
  // Must return even though the deferred value has nowhere to go.
  Prefs::Flush();
  EXPECT_EQ(Prefs::GetFloat("k", 1.5f), 1.5f);
  EXPECT_FALSE(Prefs::HasKey("s"));
  EXPECT_TRUE(log.Contains(LogType::Error, "prefs.sqlite"));
  // The folder in the way is not a damaged store, so it must not be moved aside or replaced.
  EXPECT_TRUE(fs::is_directory(root_ / "blocked" / "prefs.sqlite"));
}

TEST_F(PrefsTest, ConcurrentSetsAllLand) {
  std::vector<std::thread> threads;
  // Each thread has its own keys, 4 * 20 = 80 in all, so a missing value means a lost write and
  // not an overwritten one.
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

// What another connection finds committed for key: what survives a crash now.
std::optional<std::string> Committed(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<std::string> value;
  // Opened read-only, so a missing file is not created by the check itself and the result stays
  // nullopt.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // SQLite converts the column to text, so a stored int 5 comes back as "5". The assignment
    // stops at a zero byte, which is fine for the values checked here.
    if (sqlite3_step(st) == SQLITE_ROW)
      value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  // SQLite can hand out a connection even when opening fails, so it is closed on both paths.
  sqlite3_close(db);
  return value;
}

// Holds a deferred build (and with it the writer) until opened.
class Gate {
 public:
  // Called from inside a build. It announces its arrival, then blocks; the wait releases the
  // mutex, so WaitEntered and Open can get in meanwhile.
  void Enter() {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
  }
  void WaitEntered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // Both flags only ever go from false to true, so it does not matter which side comes first, and
  // a gate serves for one use only.
  bool entered_ = false;
  bool open_ = false;
};

TEST_F(PrefsTest, ADeferredSetIsSeenAtOnceAndIsDurableAfterFlush) {
  const std::string text(2 << 20, 'x');
  std::atomic<int> builds = 0;
  // The build captures locals by reference, so it has to be finished before they go out of scope;
  // Flush sees to that.
  Prefs::SetStringDeferred("big", [&] {
    ++builds;
    return text;
  });
  EXPECT_TRUE(Prefs::HasKey("big"));
  EXPECT_EQ(Prefs::GetString("big"), text);
  // The pending value already decides the type of the key, so reading it as an int gives the
  // default.
  EXPECT_EQ(Prefs::GetInt("big", 3), 3);  // it is a string now
  Prefs::Flush();
  EXPECT_EQ(Committed(root_ / "prefs.sqlite", "big"), text);
  EXPECT_EQ(builds, 1);  // read and written from one build

  // Close writes what is deferred too.
  Prefs::SetStringDeferred("big", [] { return std::string("small"); });
  Prefs::Close();
  EXPECT_EQ(Committed(root_ / "prefs.sqlite", "big"), "small");
}

TEST_F(PrefsTest, ANewerDeferredSetReplacesOneNotYetWritten) {
  auto gate = std::make_shared<Gate>();
  std::atomic<int> builds[3] = {0, 0, 0};
  Prefs::SetStringDeferred("k", [&, gate] {
    ++builds[0];
    gate->Enter();
    return std::string("one");
  });
  gate->WaitEntered();  // the writer holds "one"
  Prefs::SetStringDeferred("k", [&] {
    ++builds[1];
    return std::string("two");
  });
  Prefs::SetStringDeferred("k", [&] {
    ++builds[2];
    return std::string("three");
  });
  // Has to answer while the writer is still blocked. If the read waited for the writer, the test
  // would hang, because the gate opens only on the next line.
  EXPECT_EQ(Prefs::GetString("k"), "three");
  gate->Open();
  Prefs::Flush();
  EXPECT_EQ(Committed(root_ / "prefs.sqlite", "k"), "three");
  EXPECT_EQ(builds[0], 1);
  // "two" was replaced before anyone needed it, so its build never runs. "three" is built once,
  // for the read above, and the writer uses that result. "one" ran because the writer had already
  // taken it.
  EXPECT_EQ(builds[1], 0);
  EXPECT_EQ(builds[2], 1);
}

// A set or delete after a deferred set wins, whether the writer is still to take the
// deferred value or is storing it at that moment.
TEST_F(PrefsTest, SetsAndDeletesSupersedeADeferredValue) {
  // Each action comes with what must be committed for "k" at the end; nullopt stands for no row.
  const struct {
    const char* name;
    std::function<void()> act;
    std::optional<std::string> stored;
  } actions[] = {
      {"SetString", [] { Prefs::SetString("k", "sync"); }, "sync"},
      {"SetInt", [] { Prefs::SetInt("k", 5); }, "5"},
      {"DeleteKey", [] { Prefs::DeleteKey("k"); }, std::nullopt},
      {"DeleteAll", [] { Prefs::DeleteAll(); }, std::nullopt},
  };
  for (bool inFlight : {false, true}) {
    for (const auto& action : actions) {
      SCOPED_TRACE(std::string(action.name) + (inFlight ? ", being written" : ", queued"));
      // A fresh gate for each round, since an opened one never closes again. The shared pointer
      // keeps it alive for the build and the opener thread.
      auto gate = std::make_shared<Gate>();
      // Queued: the writer is held on another key. Being written: it is held on this one.
      Prefs::SetStringDeferred(inFlight ? "k" : "other", [gate] {
        gate->Enter();
        return std::string("deferred");
      });
      gate->WaitEntered();
      if (!inFlight) Prefs::SetStringDeferred("k", [] { return std::string("deferred"); });
      // The action may have to wait for the blocked writer, so another thread must open the gate.
      // The 30 ms give the action time to start while the writer is still held.
      std::thread opener([gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        gate->Open();
      });
      action.act();
      opener.join();
      Prefs::Flush();
      // After Flush the writer has finished, so a late "deferred" that overwrote the newer action
      // would be visible here.
      EXPECT_EQ(Committed(root_ / "prefs.sqlite", "k"), action.stored);
      EXPECT_EQ(Prefs::HasKey("k"), action.stored.has_value());
      // Leaves no rows behind, as all rounds share one store and a leftover "k" could hide a
      // failure.
      Prefs::DeleteAll();
    }
  }
}

TEST_F(PrefsTest, ADeferredBuildThatThrowsIsLoggedAndKeepsThePreviousValue) {
  Prefs::SetString("k", "old");
  LogCapture log;
  // The return type is spelled out because a body that only throws would otherwise be deduced as
  // void.
  Prefs::SetStringDeferred("k", []() -> std::string { throw std::runtime_error("no local time"); });
  Prefs::Flush();
  EXPECT_EQ(Prefs::GetString("k"), "old");
  EXPECT_TRUE(log.Contains(LogType::Exception, "no local time"));
  // The failed build is not tried again, and Flush returns all the same.
  EXPECT_EQ(log.Count(LogType::Exception), 1);
}

// Pausing and ending the engine wait for the writer, so a kill after either loses nothing.
TEST_F(PrefsTest, PausingAndEndingTheEngineWaitForDeferredSets) {
  // Makes a build that takes 50 ms, long enough that a check made without waiting would still find
  // the old state. The text is copied into the build, which outlives this call.
  auto slow = [](std::string text) {
    return [text] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return text;
    };
  };
  EngineOptions options;
  options.headless = true;
  auto engine = std::make_unique<Engine>(options);
  Prefs::SetStringDeferred("k", slow("paused"));
  engine->SetApplicationPaused(true);
  // Read straight after the pause call, with no Flush in between, so the pause itself must have
  // done the waiting.
  EXPECT_EQ(Committed(root_ / "prefs.sqlite", "k"), "paused");
  engine->SetApplicationPaused(false);
  Prefs::SetStringDeferred("k", slow("ended"));
  // Destroying the engine is the second point that must wait; "paused" would still be stored if it
  // did not.
  engine.reset();
  EXPECT_EQ(Committed(root_ / "prefs.sqlite", "k"), "ended");
}

}  // namespace
}  // namespace engine
