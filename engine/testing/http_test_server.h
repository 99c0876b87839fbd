// A loopback HTTP server for tests: serves a folder on a free port of 127.0.0.1 and can be
// told to fail, cut or slow down responses, per path or for every request.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace engine::testing {

class HttpTestServer {
 public:
  // Serves `folder` (GET and HEAD). POST /echo answers with what it received:
  //   "content-type: <type>\nraw: <body>\n" then "field <name>=<value>\n" per decoded field.
  explicit HttpTestServer(std::string folder);
  // Stops the server; a slowed response in progress is abandoned.
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT/"
  std::string baseUrl() const;
  const std::string& folder() const { return folder_; }

  // Paths are relative to the served folder ("a/b.txt", a leading '/' is ignored). A rule
  // for a path replaces the rule for all paths.
  // Answers with this status and a short body instead of the file.
  void FailWith(int status);
  void FailWith(const std::string& path, int status);
  // Announces the whole file's Content-Length, then closes the connection after `bytes`.
  void CutAfter(size_t bytes);
  void CutAfter(const std::string& path, size_t bytes);
  // Sends the body `chunkBytes` at a time, waiting `secondsPerChunk` before each chunk.
  void SlowBody(size_t chunkBytes, double secondsPerChunk);
  void SlowBody(const std::string& path, size_t chunkBytes, double secondsPerChunk);
  // Drops every rule (request counts are kept).
  void Reset();
  // Holds every request for the path before it is answered, until Release (or the stop).
  void Hold(const std::string& path);
  void Release(const std::string& path);

  // Requests received for the path, whatever their outcome.
  int RequestCount(const std::string& path) const;

 private:
  struct Rule {
    int failStatus = 0;
    long long cutAfter = -1;
    size_t slowChunk = 0;
    double slowDelay = 0;
  };
  static std::string Key(const std::string& path);
  Rule RuleFor(const std::string& key) const;
  Rule& Editable(const std::string* path);
  // Sleeps up to `seconds`; false when the server is stopping.
  bool Pause(double seconds);

  std::string folder_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopCv_;
  bool stopping_ = false;
  Rule all_;
  std::map<std::string, Rule> perPath_;
  std::map<std::string, int> counts_;
  std::map<std::string, bool> held_;
};

}  // namespace engine::testing
