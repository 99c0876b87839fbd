#include "engine/storage/prefs.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stored in the type column: part of the file format, do not renumber.
enum class ValueType { Int = 0, Float = 1, String = 2 };

struct PrefsState {
  std::mutex mutex;
  sqlite3* db = nullptr;
  std::string path;
  // Set after a failed open so every later call does not retry and log again; Open and
  // Close clear it.
  bool failed = false;

  ~PrefsState() {
    if (db) sqlite3_close_v2(db);
  }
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

void CloseLocked(PrefsState& s) {
  if (s.db) sqlite3_close_v2(s.db);
  s.db = nullptr;
  s.path.clear();
  s.failed = false;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

bool OpenLocked(PrefsState& s, const std::string& path) {
  CloseLocked(s);
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::string error;
  bool ok = rc == SQLITE_OK;
  if (!ok) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (ok) sqlite3_busy_timeout(db, 5000);
  // Reading the journal mode back is the first touch of the file, so a file that is not a
  // database fails here rather than on a later set.
  ok = ok && Exec(db, "PRAGMA journal_mode=WAL", error) &&
       Exec(db, "PRAGMA synchronous=FULL", error) &&
       Exec(db,
            "CREATE TABLE IF NOT EXISTS prefs ("
            "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
            error);
  if (!ok) {
    if (db) sqlite3_close_v2(db);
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
  std::lock_guard lock(s.mutex);
  sqlite3* db = Db(s);
  if (!db) {
    Log::Error("Setting not saved, the settings store is not open: " + key);
    return;
  }
  Statement st(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
  if (st.Ok()) {
    st.BindText(1, key);
    sqlite3_bind_int(st.Get(), 2, static_cast<int>(type));
    bind(st);
    if (sqlite3_step(st.Get()) == SQLITE_DONE) return;
  }
  Log::Error("Setting not saved: " + key + ": " + st.Error());
}

// Runs fetch on the row of key when it holds the type; false when there is none.
bool Load(const std::string& key, ValueType type, const auto& fetch) {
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

void Run(const char* sql, const std::string* key, const char* what) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  sqlite3* db = Db(s);
  if (!db) {
    Log::Error(std::string(what) + ", the settings store is not open");
    return;
  }
  Statement st(db, sql);
  if (st.Ok()) {
    if (key) st.BindText(1, *key);
    if (sqlite3_step(st.Get()) == SQLITE_DONE) return;
  }
  Log::Error(std::string(what) + ": " + st.Error());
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

bool Prefs::HasKey(const std::string& key) {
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
  Run("DELETE FROM prefs WHERE key = ?1", &key, ("Setting not deleted: " + key).c_str());
}

void Prefs::DeleteAll() {
  Run("DELETE FROM prefs", nullptr, "Settings not deleted");
}

void Prefs::Save() {}

bool Prefs::Open(const std::string& path) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  return OpenLocked(s, path);
}

void Prefs::Close() {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  CloseLocked(s);
}

}  // namespace engine
