/*
 * Runs a real nginx as a child process for as long as the object lives. The constructor makes a
 * temporary prefix folder, then for each attempt picks a free port, writes a configuration for it
 * and has TryStart spawn nginx and wait until it answers. TryStart and Stop share the child's pid,
 * which is -1 while there is no child to reap. The destructor stops nginx before deleting the
 * folder it writes to.
 */
#include "engine/testing/nginx_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace engine::testing {

namespace fs = std::filesystem;

namespace {

// An attempt can use up both bounds below, so giving up may take about 5 * (5 + 5) = 50 seconds.
constexpr int kStartAttempts = 5;
constexpr auto kStartBound = std::chrono::seconds(5);
constexpr auto kStopBound = std::chrono::seconds(5);

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

bool Accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address = Loopback(port);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

// A missing file gives an empty string, which TryStart relies on while there is no pid file yet.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Every path nginx writes is inside the prefix; the temporary paths of the built-in
// modules are set too, or nginx would create their compiled-in defaults under /var/lib.
std::string Configuration(const std::string& prefix, const std::string& root, int port) {
  std::ostringstream c;
  // Keeps nginx in the foreground as a single process, so the pid from posix_spawn is the one in
  // the pid file and the one signals must reach.
  c << "daemon off;\n"
    << "master_process off;\n"
    << "worker_processes 1;\n"
    << "pid " << prefix << "/nginx.pid;\n"
    << "error_log " << prefix << "/error.log warn;\n"
    << "events { worker_connections 256; }\n"
    << "http {\n"
    << "  default_type application/octet-stream;\n"
    << "  access_log " << prefix << "/access.log;\n"
    << "  client_body_temp_path " << prefix << "/client_body;\n"
    << "  proxy_temp_path " << prefix << "/proxy;\n"
    << "  fastcgi_temp_path " << prefix << "/fastcgi;\n"
    << "  uwsgi_temp_path " << prefix << "/uwsgi;\n"
    << "  scgi_temp_path " << prefix << "/scgi;\n"
    << "  sendfile on;\n"
    << "  server {\n"
    << "    listen 127.0.0.1:" << port << ";\n"
    << "    server_name localhost;\n"
    << "    root " << root << ";\n"
    << "    location / { }\n"
    << "  }\n"
    << "}\n";
  return c.str();
}

}  // namespace

// A port that was free a moment ago; another process may still take it before nginx
// binds, which TryStart notices and the constructor answers with another port.
int FreeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  // Port 0 lets the system choose at bind; getsockname then tells which port it took.
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

NginxServer::NginxServer(std::string folder) : folder_(std::move(folder)) {
  if (::access(kBinary, X_OK) != 0)
    throw std::runtime_error(std::string("NginxServer: ") + kBinary +
                             " is missing; install nginx-light (scripts/setup does)");
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  std::string pattern = (fs::temp_directory_path() / "zibbo-nginx-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("NginxServer: cannot make a prefix");
  prefix_ = pattern;
  std::error_code ec;
  // nginx would take a relative root against its prefix, not against the working folder.
  std::string root = fs::absolute(folder_, ec).string();
  std::string why;
  for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
    int port = FreeLoopbackPort();
    if (port <= 0) {
      why = "no free loopback port";
      continue;
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // nginx reads it.
    std::ofstream(prefix_ + "/nginx.conf", std::ios::trunc) << Configuration(prefix_, root, port);
    if (TryStart(port, why)) {
      port_ = port;
      return;
    }
  }
  // The logs are read before their folder goes. It is removed here because the destructor does not
  // run when the constructor throws.
  std::string log = ReadAll(prefix_ + "/error.log") + ReadAll(prefix_ + "/stderr.log");
  fs::remove_all(prefix_, ec);
  throw std::runtime_error("NginxServer: nginx did not start: " + why + "\n" + log);
}

NginxServer::~NginxServer() {
  Stop();
  std::error_code ec;
  fs::remove_all(prefix_, ec);
}

std::string NginxServer::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

bool NginxServer::TryStart(int port, std::string& why) {
  std::string pidFile = prefix_ + "/nginx.pid";
  std::error_code ec;
  fs::remove(pidFile, ec);
  std::string conf = prefix_ + "/nginx.conf";
  std::string errorLog = prefix_ + "/error.log";
  std::string stderrLog = prefix_ + "/stderr.log";
  std::vector<std::string> args = {kBinary, "-p", prefix_ + "/", "-c", conf, "-e", errorLog};
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay unchanged until posix_spawn has
  // returned.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Appends, so that messages from earlier attempts are still there for the exception text.
  posix_spawn_file_actions_addopen(&actions, 2, stderrLog.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, kBinary, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number instead of setting errno.
  if (rc != 0) {
    why = std::string("posix_spawn failed: ") + std::strerror(rc);
    return false;
  }
  pid_ = pid;

  // nginx writes its pid file only once its listening socket is bound, so a port that
  // accepts before then belongs to someone else.
  auto deadline = std::chrono::steady_clock::now() + kStartBound;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // WNOHANG gives 0 while the child runs. Its own pid means it has exited and been reaped, so
    // pid_ is cleared at once: the system may reuse the number, and a later signal would hit
    // another process.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      why = "nginx exited at start (port " + std::to_string(port) + ")";
      return false;
    }
    std::string written = ReadAll(pidFile);
    // An empty pid file parses as 0, which never equals a child's pid.
    if (std::strtol(written.c_str(), nullptr, 10) == pid && Accepts(port)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  why = "nginx did not accept connections on port " + std::to_string(port) + " in time";
  // Otherwise the next attempt would overwrite pid_ and leave this child running.
  Stop();
  return false;
}

// Polls after SIGTERM for up to kStopBound. SIGKILL cannot be caught, so the last waitpid can
// afford to block; it also reaps the child, which would otherwise stay a zombie.
void NginxServer::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  auto deadline = std::chrono::steady_clock::now() + kStopBound;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace engine::testing
