#include "engine/storage/prefs.h"

#include <sqlite3.h>

#include <bit>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stored in the type column: part of the file format, do not renumber.
enum class ValueType { Int = 0, Float = 1, String = 2 };

constexpr const char* kInsert =
    "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)";
constexpr int kBusyTimeoutMs = 5000;

// One deferred string: built once, by the writer or by the first reader that needs it.
class Deferred {
 public:
  explicit Deferred(std::function<std::string()> build) : build_(std::move(build)) {}

  // The text, or null when building it threw (logged once).
  const std::string* Text(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!done_) {
      done_ = true;
      try {
        text_ = build_();
        ok_ = true;
      } catch (const std::exception& error) {
        Log::Exception("Setting not saved: " + key + ": " + error.what());
      } catch (...) {
        Log::Exception("Setting not saved: " + key + ": an unknown exception");
      }
      build_ = nullptr;  // frees the snapshot it holds
    }
    return ok_ ? &text_ : nullptr;
  }

  // True once building has thrown; never builds.
  bool Failed() {
    std::lock_guard lock(mutex_);
    return done_ && !ok_;
  }

 private:
  std::mutex mutex_;
  std::function<std::string()> build_;
  bool done_ = false;
  bool ok_ = false;
  std::string text_;
};

struct PrefsState {
  std::mutex mutex;
  // Signalled whenever pending or writing changes, and to stop the writer.
  std::condition_variable changed;
  sqlite3* db = nullptr;
  std::string path;
  // Set after a failed open so every later call does not retry and log again; Open and
  // Close clear it.
  bool failed = false;

  // Deferred sets not yet taken by the writer, the newest per key.
  std::map<std::string, std::shared_ptr<Deferred>> pending;
  // The one the writer is building or storing: reads still see it until it is durable.
  std::string writingKey;
  std::shared_ptr<Deferred> writing;
  // Started with the first deferred set, ended (after writing everything) by Open, Close
  // and the end of the process; it has its own connection to path. While it stops, new
  // deferred sets only queue: StopWriterLocked starts it again for them.
  enum class Writer { Idle, Running, Stopping };
  Writer writerState = Writer::Idle;
  std::thread writer;
  bool stopWriter = false;

  ~PrefsState();
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return stmt_ != nullptr; }
  sqlite3_stmt* Get() const { return stmt_; }
  std::string Error() const { return sqlite3_errmsg(db_); }
  void BindText(int index, const std::string& text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// The primary result code of a failed call, SQLITE_OK on success.
int Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return rc & 0xff;
}

// ---- the writer of deferred sets ----

// Stores one deferred text on the writer's connection, opening it at the first use.
void WriteDeferred(sqlite3*& db, const std::string& path, const std::string& key,
                   const std::string& text) {
  std::string error;
  if (!db) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, kBusyTimeoutMs);
      // Per connection: every commit of this one is synced too.
      Exec(db, "PRAGMA synchronous=FULL", error);
    }
    if (rc != SQLITE_OK || !error.empty()) {
      if (error.empty()) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      sqlite3_close_v2(db);
      db = nullptr;
      Log::Error("Setting not saved: " + key + ": " + error);
      return;
    }
  }
  Statement st(db, kInsert);
  if (st.Ok()) {
    st.BindText(1, key);
    sqlite3_bind_int(st.Get(), 2, static_cast<int>(ValueType::String));
    sqlite3_bind_text(st.Get(), 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    if (sqlite3_step(st.Get()) == SQLITE_DONE) {
      // Copy the log into the database here, off the caller's thread, so that a small set
      // on another thread does not find a long log to copy when it commits.
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      return;
    }
  }
  Log::Error("Setting not saved: " + key + ": " + st.Error());
}

void WriterLoop(PrefsState& s, std::string path) {
  sqlite3* db = nullptr;
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.changed.wait(lock, [&] { return s.stopWriter || !s.pending.empty(); });
    if (s.pending.empty()) break;
    auto first = s.pending.begin();
    s.writingKey = first->first;
    s.writing = std::move(first->second);
    s.pending.erase(first);
    std::string key = s.writingKey;
    std::shared_ptr<Deferred> job = s.writing;
    lock.unlock();
    if (const std::string* text = job->Text(key)) WriteDeferred(db, path, key, *text);
    lock.lock();
    s.writing.reset();
    s.writingKey.clear();
    s.changed.notify_all();
  }
  lock.unlock();
  if (db) sqlite3_close_v2(db);
}

void StartWriterLocked(PrefsState& s) {
  s.stopWriter = false;
  s.writerState = PrefsState::Writer::Running;
  s.writer = std::thread(WriterLoop, std::ref(s), s.path);
}

// Waits until everything deferred is durable, then ends the writer.
void StopWriterLocked(std::unique_lock<std::mutex>& lock, PrefsState& s) {
  using Writer = PrefsState::Writer;
  while (s.writerState != Writer::Idle) {
    if (s.writerState == Writer::Stopping) {  // another thread is stopping it
      s.changed.wait(lock, [&] { return s.writerState != Writer::Stopping; });
      continue;
    }
    s.changed.wait(lock, [&] { return s.pending.empty() && !s.writing; });
    s.stopWriter = true;
    s.writerState = Writer::Stopping;
    s.changed.notify_all();
    std::thread writer = std::move(s.writer);
    lock.unlock();
    writer.join();
    lock.lock();
    s.stopWriter = false;
    s.writerState = Writer::Idle;
    s.changed.notify_all();
    // A deferred set from another thread may have come after the writer's last look.
    if (!s.pending.empty()) StartWriterLocked(s);
  }
}

// Drops what is deferred for key (for every key when null) and waits while the writer is
// storing it, so that the caller's set or delete lands after it.
void SupersedeLocked(std::unique_lock<std::mutex>& lock, PrefsState& s, const std::string* key) {
  if (key) {
    s.pending.erase(*key);
  } else {
    s.pending.clear();
  }
  s.changed.notify_all();
  s.changed.wait(lock, [&] { return !s.writing || (key && s.writingKey != *key); });
}

// What is deferred for key, newest first; null when nothing is.
std::shared_ptr<Deferred> FindDeferred(const std::string& key) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  if (auto it = s.pending.find(key); it != s.pending.end()) return it->second;
  if (s.writing && s.writingKey == key) return s.writing;
  return nullptr;
}

// ---- the main connection ----

void CloseLocked(PrefsState& s) {
  if (s.db) sqlite3_close_v2(s.db);
  s.db = nullptr;
  s.path.clear();
  s.failed = false;
}

PrefsState::~PrefsState() {
  std::unique_lock lock(mutex);
  StopWriterLocked(lock, *this);
  if (db) sqlite3_close_v2(db);
}

bool IsDamaged(int rc) {
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Opens and checks the file; on failure `db` is null and rc the primary result code.
int TryOpen(const std::string& path, sqlite3*& db, std::string& error) {
  db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  } else {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Closing a connection deletes the log file it found; while the file may still turn
    // out damaged, the log must stay with it.
    int keepLog = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
    // Reading the journal mode back is the first touch of the file, so a file that is not
    // a database fails here rather than on a later set.
    rc = Exec(db, "PRAGMA journal_mode=WAL", error);
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=FULL", error);
    if (rc == SQLITE_OK) {
      // Damage inside the file shows only when its pages are read: look at all of them now,
      // while a damaged store can still be set aside before anything is written to it.
      Statement check(db, "PRAGMA quick_check");
      int step = check.Ok() ? sqlite3_step(check.Get()) : sqlite3_errcode(db);
      if (step == SQLITE_ROW) {
        const unsigned char* result = sqlite3_column_text(check.Get(), 0);
        std::string verdict = result ? reinterpret_cast<const char*>(result) : "";
        if (verdict != "ok") {
          rc = SQLITE_CORRUPT;
          // Its first findings on one line: a badly damaged file has hundreds.
          for (char& c : verdict)
            if (c == '\n') c = ' ';
          error = verdict.substr(0, 200);
        }
      } else {
        rc = step & 0xff;
        error = sqlite3_errmsg(db);
      }
    }
    if (rc == SQLITE_OK)
      rc = Exec(db,
                "CREATE TABLE IF NOT EXISTS prefs ("
                "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                error);
  }
  if (rc != SQLITE_OK) {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  } else {
    int keepLog = 0;  // a sound store tidies its log away as usual
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
  }
  return rc;
}

// Renames the damaged file and its log beside it, never deleting either; the new name, or
// empty when the store cannot be moved out of the way.
std::string KeepAside(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string base = path + ".damaged-" + stamp;
  std::string kept = base;
  std::error_code ec;
  for (int n = 2; fs::exists(kept, ec) || fs::exists(kept + "-wal", ec); ++n)
    kept = base + "-" + std::to_string(n);
  fs::rename(path, kept, ec);
  if (ec) return "";
  // The log holds pages of the damaged file: left in place, the new store would take them.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (!fs::exists(path + suffix, ec)) continue;
    fs::rename(path + suffix, kept + suffix, ec);
    if (ec) return "";
  }
  return kept;
}

bool OpenLocked(PrefsState& s, const std::string& path) {
  CloseLocked(s);
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  sqlite3* db = nullptr;
  std::string error;
  int rc = TryOpen(path, db, error);
  if (IsDamaged(rc)) {
    std::string kept = KeepAside(path);
    if (kept.empty()) {
      error += " (it could not be moved aside)";
    } else {
      Log::Error("The settings store " + path + " is damaged (" + error + "); it was kept as " +
                 kept + " and a new one is started.");
      error.clear();
      rc = TryOpen(path, db, error);
    }
  }
  if (rc != SQLITE_OK) {
    Log::Error("Could not open the settings store " + path + ": " + error);
    s.failed = true;
    return false;
  }
  s.db = db;
  s.path = path;
  return true;
}

// The open database, opening the default one on first use; null after a failed open.
sqlite3* Db(PrefsState& s) {
  if (s.db) return s.db;
  if (s.failed) return nullptr;
  OpenLocked(s, (fs::path(Paths::PersistentDataPath()) / "prefs.sqlite").string());
  return s.db;
}

void Store(const std::string& key, ValueType type, const auto& bind) {
  PrefsState& s = State();
  std::unique_lock lock(s.mutex);
  SupersedeLocked(lock, s, &key);
  sqlite3* db = Db(s);
  if (!db) {
    Log::Error("Setting not saved, the settings store is not open: " + key);
    return;
  }
  Statement st(db, kInsert);
  if (st.Ok()) {
    st.BindText(1, key);
    sqlite3_bind_int(st.Get(), 2, static_cast<int>(type));
    bind(st);
    if (sqlite3_step(st.Get()) == SQLITE_DONE) return;
  }
  Log::Error("Setting not saved: " + key + ": " + st.Error());
}

// Runs fetch on the row of key when it holds the type; false when there is none. A
// deferred string hides the stored row from the other types, as its set will.
bool Load(const std::string& key, ValueType type, const auto& fetch) {
  if (type != ValueType::String)
    if (auto deferred = FindDeferred(key); deferred && !deferred->Failed()) return false;
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  sqlite3* db = Db(s);
  if (!db) return false;
  Statement st(db, "SELECT value FROM prefs WHERE key = ?1 AND type = ?2");
  if (!st.Ok()) {
    Log::Error("Could not read setting " + key + ": " + st.Error());
    return false;
  }
  st.BindText(1, key);
  sqlite3_bind_int(st.Get(), 2, static_cast<int>(type));
  int rc = sqlite3_step(st.Get());
  if (rc == SQLITE_ROW) return fetch(st.Get());
  if (rc != SQLITE_DONE) Log::Error("Could not read setting " + key + ": " + st.Error());
  return false;
}

// A delete of key, or of every key when it is null.
void Run(const char* sql, const std::string* key, const std::string& what) {
  PrefsState& s = State();
  std::unique_lock lock(s.mutex);
  SupersedeLocked(lock, s, key);
  sqlite3* db = Db(s);
  if (!db) {
    Log::Error(what + ", the settings store is not open");
    return;
  }
  Statement st(db, sql);
  if (st.Ok()) {
    if (key) st.BindText(1, *key);
    if (sqlite3_step(st.Get()) == SQLITE_DONE) return;
  }
  Log::Error(what + ": " + st.Error());
}

}  // namespace

void Prefs::SetInt(const std::string& key, int value) {
  Store(key, ValueType::Int, [&](Statement& st) { sqlite3_bind_int(st.Get(), 3, value); });
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  int result = defaultValue;
  Load(key, ValueType::Int, [&](sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) return false;
    result = sqlite3_column_int(row, 0);
    return true;
  });
  return result;
}

// A float is stored as its bit pattern: a REAL column would turn NaN into NULL.
void Prefs::SetFloat(const std::string& key, float value) {
  int64_t bits = std::bit_cast<uint32_t>(value);
  Store(key, ValueType::Float, [&](Statement& st) { sqlite3_bind_int64(st.Get(), 3, bits); });
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
  float result = defaultValue;
  Load(key, ValueType::Float, [&](sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) return false;
    result = std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(row, 0)));
    return true;
  });
  return result;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  Store(key, ValueType::String, [&](Statement& st) { st.BindText(3, value); });
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  // Built outside the store's lock: building can take a while and must not hold up others.
  if (auto deferred = FindDeferred(key))
    if (const std::string* text = deferred->Text(key)) return *text;
  std::string result = defaultValue;
  Load(key, ValueType::String, [&](sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return false;
    const unsigned char* text = sqlite3_column_text(row, 0);
    int size = sqlite3_column_bytes(row, 0);
    result = text ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
    return true;
  });
  return result;
}

void Prefs::SetStringDeferred(const std::string& key, std::function<std::string()> build) {
  auto deferred = std::make_shared<Deferred>(std::move(build));
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  if (!Db(s)) {
    Log::Error("Setting not saved, the settings store is not open: " + key);
    return;
  }
  // The replaced one (and the snapshot it holds) is freed after the lock, in `deferred`.
  std::swap(s.pending[key], deferred);
  if (s.writerState == PrefsState::Writer::Idle) StartWriterLocked(s);
  s.changed.notify_all();
}

void Prefs::Flush() {
  PrefsState& s = State();
  std::unique_lock lock(s.mutex);
  s.changed.wait(lock, [&] { return s.pending.empty() && !s.writing; });
}

bool Prefs::HasKey(const std::string& key) {
  if (auto deferred = FindDeferred(key); deferred && !deferred->Failed()) return true;
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  sqlite3* db = Db(s);
  if (!db) return false;
  Statement st(db, "SELECT 1 FROM prefs WHERE key = ?1");
  if (!st.Ok()) return false;
  st.BindText(1, key);
  return sqlite3_step(st.Get()) == SQLITE_ROW;
}

void Prefs::DeleteKey(const std::string& key) {
  Run("DELETE FROM prefs WHERE key = ?1", &key, "Setting not deleted: " + key);
}

void Prefs::DeleteAll() {
  Run("DELETE FROM prefs", nullptr, "Settings not deleted");
}

void Prefs::Save() {
  Flush();
}

bool Prefs::Open(const std::string& path) {
  PrefsState& s = State();
  std::unique_lock lock(s.mutex);
  StopWriterLocked(lock, s);
  return OpenLocked(s, path);
}

void Prefs::Close() {
  PrefsState& s = State();
  std::unique_lock lock(s.mutex);
  StopWriterLocked(lock, s);
  CloseLocked(s);
}

}  // namespace engine
