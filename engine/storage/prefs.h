// The persistent key-value store of ints, floats and strings, one SQLite file per user.
// Every set is durable when it returns, except SetStringDeferred's. Values are typed: a key
// read as another type than it was stored with gives the default.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Prefs {
 public:
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");

  // For a large value that must not stall the caller: returns at once, and a background
  // writer with its own connection calls `build` and stores its text. Until that is
  // durable, reads of the key (GetString, HasKey) see the new value, building it on the
  // reading thread if the writer has not yet. A newer deferred set of the key replaces one
  // not yet written, and any other set or delete of the key supersedes it; the stored value
  // is always a whole text, the old or the new one. `build` runs at most once, on any
  // thread: it must own what it reads (a copied snapshot) and must not call Prefs. When it
  // throws, the exception is logged and the key keeps its previous value.
  static void SetStringDeferred(const std::string& key, std::function<std::string()> build);
  // Waits until every deferred set is durable (or has failed). Pausing, quitting and
  // closing the store call it.
  static void Flush();

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // The same as Flush.
  static void Save();

  // Opens this database file instead (closing any open one); false with an error log when
  // it cannot be opened. A file SQLite finds damaged or not a database is kept aside,
  // renamed with a ".damaged-<UTC time>" suffix and never deleted, with an error log, and a
  // new store is started in its place. Without a call the store opens "prefs.sqlite" in
  // Paths::PersistentDataPath() on first use.
  static bool Open(const std::string& path);
  // Writes what is deferred, then closes; the next use reopens lazily at the current
  // persistent-data path.
  static void Close();
};

}  // namespace engine
