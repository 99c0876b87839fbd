// The engine's logger: levels, the environment's on/off switch and level filter,
// stderr and an optional file, and capture sinks that tests read.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// Level numbers are part of the stored settings format: do not renumber. Debug lines (one
// per pointer move and the like) pass only the filter Debug, never the default Log.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4, Debug = 5 };

const char* LogTypeName(LogType type);

struct LogLine {
  LogType type;
  std::string message;
  std::string context;  // name of the object the message is about, or empty
};

class Log {
 public:
  static void Info(std::string_view message, const Object* context = nullptr);
  static void Warning(std::string_view message, const Object* context = nullptr);
  static void Error(std::string_view message, const Object* context = nullptr);
  static void Exception(std::string_view message, const Object* context = nullptr);
  static void Debug(std::string_view message, const Object* context = nullptr);
  static void Write(LogType type, std::string_view message, const Object* context = nullptr);

  // While enabled, an exception always passes; any other message passes when its level
  // number is at or below the filter. The filter Exception passes exceptions only.
  static bool Passes(LogType type);
  static void SetEnabled(bool enabled);
  static bool IsEnabled();
  static void SetFilter(LogType filter);
  static LogType Filter();

  // Lines are appended to this file as well as stderr; empty closes it.
  static void SetFile(const std::string& path);
  // Silences stderr (tests keep their output readable); sinks and the file still receive lines.
  static void SetStderr(bool on);

  using Sink = std::function<void(const LogLine&)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects every line that passes the filter while it lives. Thread-safe.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  // True when a line of this type contains the text.
  bool Contains(LogType type, std::string_view text) const;
  bool Contains(std::string_view text) const;
  int Count(LogType type) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  int id_;
};

}  // namespace engine
