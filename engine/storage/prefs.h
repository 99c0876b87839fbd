// The persistent key-value store of ints, floats and strings, one SQLite file per user.
// Every set is durable when it returns. Values are typed: a key read as another type than
// it was stored with gives the default.
#pragma once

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

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Nothing to do: every set is already committed. Kept for callers that save at checkpoints.
  static void Save();

  // Opens this database file instead (closing any open one); false with an error log when
  // it cannot be opened. Without a call the store opens "prefs.sqlite" in
  // Paths::PersistentDataPath() on first use.
  static bool Open(const std::string& path);
  // The next use reopens lazily at the current persistent-data path.
  static void Close();
};

}  // namespace engine
