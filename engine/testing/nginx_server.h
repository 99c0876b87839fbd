// A real nginx for tests: serves a folder as static files on a free port of 127.0.0.1,
// from a configuration, logs and temporary folders of its own that it removes when done.
#pragma once

#include <sys/types.h>

#include <string>

namespace engine::testing {

// A port of 127.0.0.1 that was free a moment ago and has no listener; 0 when none could
// be had.
int FreeLoopbackPort();

class NginxServer {
 public:
  static constexpr const char* kBinary = "/usr/sbin/nginx";

  // Starts nginx and waits until it accepts connections. Throws std::runtime_error (with
  // nginx's own error log) when the binary is missing or nginx does not come up.
  explicit NginxServer(std::string folder);
  // Stops nginx (SIGTERM, SIGKILL after a bound) and removes its prefix folder.
  ~NginxServer();
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT/"
  std::string baseUrl() const;
  const std::string& folder() const { return folder_; }
  // Holds nginx.conf, nginx.pid, error.log, access.log and the temporary folders.
  const std::string& prefix() const { return prefix_; }

 private:
  // One start on `port`; false (with the reason) when nginx exited or did not come up.
  bool TryStart(int port, std::string& why);
  void Stop();

  std::string folder_;
  std::string prefix_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace engine::testing
