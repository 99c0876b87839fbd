/*
 * Filters messages by level and hands those that pass to stderr, an optional file and the
 * registered sinks. The level shorthands all end in Write, which asks Passes first, then formats
 * one text for the two streams and one LogLine for the sinks. Settings, streams and sinks sit in
 * one shared state behind one mutex. That mutex is not recursive, so no function here may call
 * another locking one while it holds the lock. LogCapture is a sink with a mutex of its own.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

#include "engine/core/object.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  bool enabled = true;
  LogType filter = LogType::Log;
  bool toStderr = true;
  std::ofstream file;
  std::map<int, Log::Sink> sinks;
  int nextSink = 1;
};

// The static is built on first use, so a log call made while other globals are still being
// constructed finds a working state.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Log:
      return "Log";
    case LogType::Exception:
      return "Exception";
    case LogType::Debug:
      return "Debug";
  }
  return "Log";
}

void Log::Info(std::string_view m, const Object* c) {
  Write(LogType::Log, m, c);
}
void Log::Warning(std::string_view m, const Object* c) {
  Write(LogType::Warning, m, c);
}
void Log::Error(std::string_view m, const Object* c) {
  Write(LogType::Error, m, c);
}
void Log::Exception(std::string_view m, const Object* c) {
  Write(LogType::Exception, m, c);
}
void Log::Debug(std::string_view m, const Object* c) {
  Write(LogType::Debug, m, c);
}

bool Log::Passes(LogType type) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.enabled) return false;
  if (type == LogType::Exception) return true;
  if (s.filter == LogType::Exception) return false;
  // With the filter Warning (2), Error (0) and Assert (1) pass and Log (3) does not; with the
  // filter Log (3), Debug (5) is held back.
  return static_cast<int>(type) <= static_cast<int>(s.filter);
}

void Log::Write(LogType type, std::string_view message, const Object* context) {
  if (!Passes(type)) return;
  // Built before the lock is taken: DescribeForLog is virtual, and an override that logs would
  // deadlock under it.
  LogLine line{type, std::string(message), context ? context->DescribeForLog() : std::string()};
  LogState& s = State();
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    std::string text = std::string("[") + LogTypeName(type) + "] " + line.message;
    if (!line.context.empty()) text += " (" + line.context + ")";
    if (s.toStderr) std::cerr << text << '\n';
    if (s.file.is_open()) s.file << text << '\n' << std::flush;
    sinks.reserve(s.sinks.size());
    // Copied in id order and called after the lock is released, so a sink that adds or removes
    // sinks does not deadlock; its change counts from the next message on.
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  for (auto& sink : sinks) sink(line);
}

void Log::SetEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().enabled = enabled;
}
bool Log::IsEnabled() {
  std::lock_guard lock(State().mutex);
  return State().enabled;
}
void Log::SetFilter(LogType filter) {
  std::lock_guard lock(State().mutex);
  State().filter = filter;
}
LogType Log::Filter() {
  std::lock_guard lock(State().mutex);
  return State().filter;
}
void Log::SetFile(const std::string& path) {
  std::lock_guard lock(State().mutex);
  // Closed first because open() fails on a stream that already has a file.
  if (State().file.is_open()) State().file.close();
  if (!path.empty()) State().file.open(path, std::ios::app);
}
void Log::SetStderr(bool on) {
  std::lock_guard lock(State().mutex);
  State().toStderr = on;
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  // Ids count up from 1 and are not reused, so an old id cannot remove a later sink.
  int id = State().nextSink++;
  State().sinks[id] = std::move(sink);
  return id;
}
void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}
LogCapture::~LogCapture() {
  Log::RemoveSink(id_);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}
bool LogCapture::Contains(LogType type, std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.type == type && l.message.find(text) != std::string::npos) return true;
  return false;
}
bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.message.find(text) != std::string::npos) return true;
  return false;
}
int LogCapture::Count(LogType type) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& l : lines_) n += l.type == type;
  return n;
}
void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
