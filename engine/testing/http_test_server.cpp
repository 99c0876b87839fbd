/*
 * Serves a folder over loopback HTTP from a background thread and alters its answers by rules that
 * a test sets. A file request is counted, waits while its path is held, takes its rule, then
 * fails, gets a 404 or streams through a provider that can cut or slow the body. Rules, counts,
 * holds and the stopping flag share one mutex, and one condition variable wakes both held requests
 * and slowed bodies.
 */
#include "engine/testing/http_test_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine::testing {

namespace fs = std::filesystem;

HttpTestServer::HttpTestServer(std::string folder)
    : folder_(std::move(folder)), server_(std::make_unique<httplib::Server>()) {
  auto serveFile = [this](const httplib::Request& req, httplib::Response& res) {
    std::string key = Key(req.path);
    Rule rule;
    {
      std::lock_guard lock(mutex_);
      // Counted before the hold, so a test can see that a request has arrived while it still
      // waits.
      counts_[key] += 1;
    }
    {
      std::unique_lock lock(mutex_);
      // Waiting gives up the mutex, which lets Release and the destructor take it. A path never
      // held gets a new false entry and passes at once.
      stopCv_.wait(lock, [this, &key] { return stopping_ || !held_[key]; });
      if (stopping_) {
        res.status = 503;
        return;
      }
    }
    // Looked up after the hold, so a rule set while the request waits still applies to it.
    rule = RuleFor(key);
    if (rule.failStatus) {
      res.status = rule.failStatus;
      res.set_content("failed on purpose\n", "text/plain");
      return;
    }
    // Refuse anything that leaves the served folder.
    fs::path base = fs::weakly_canonical(folder_);
    // Resolves symlinks as well as "..", so a link is judged by where it points.
    fs::path file = fs::weakly_canonical(base / fs::path(key));
    auto rel = file.lexically_relative(base);
    if (key.empty() || rel.empty() || *rel.begin() == ".." || !fs::is_regular_file(file)) {
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      return;
    }
    std::ifstream in(file, std::ios::binary);
    // Shared with the provider, which runs after this handler has returned and its locals are
    // gone.
    auto data = std::make_shared<std::string>((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
    // A cut past the end changes nothing: 100 on a 40-byte file gives 40. A cut at 10 leaves the
    // client 30 bytes short of the announced length.
    size_t limit = rule.cutAfter >= 0 ? std::min(data->size(), static_cast<size_t>(rule.cutAfter))
                                      : data->size();
    res.status = 200;
    res.set_content_provider(
        data->size(), "application/octet-stream",
        [this, data, limit, rule](size_t offset, size_t length, httplib::DataSink& sink) {
          // Returning false makes the server drop the connection mid-body.
          if (offset >= limit) return false;
          // A short piece is fine, as the provider is called again from the new offset. At offset
          // 10 with a limit of 25 and chunks of 8, the pieces are 8 and 7 bytes.
          size_t n = std::min(length, limit - offset);
          if (rule.slowChunk > 0) {
            n = std::min(n, rule.slowChunk);
            if (!Pause(rule.slowDelay)) return false;
          }
          return sink.write(data->data() + offset, n);
        });
  };
  server_->Get(".*", serveFile);
  server_->Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex_);
      // The key is what Key gives for "/echo", so RequestCount and FailWith work on it too.
      counts_["echo"] += 1;
    }
    Rule rule = RuleFor("echo");
    if (rule.failStatus) {
      res.status = rule.failStatus;
      res.set_content("failed on purpose\n", "text/plain");
      return;
    }
    std::ostringstream out;
    out << "content-type: " << req.get_header_value("Content-Type") << "\n";
    out << "raw: " << req.body << "\n";
    for (const auto& [name, value] : req.params) out << "field " << name << "=" << value << "\n";
    res.set_content(out.str(), "text/plain");
  });

  port_ = server_->bind_to_any_port("127.0.0.1");
  // Thrown before the thread starts: unwinding over a joinable std::thread would terminate the
  // program.
  if (port_ <= 0) throw std::runtime_error("HttpTestServer: cannot bind a loopback port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop() that comes before the listening loop has started is lost, and the loop then
  // never ends: wait until it runs.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Waiters are woken before the join, since a handler stuck in a hold or a pause would keep the
// listening thread from finishing.
HttpTestServer::~HttpTestServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopCv_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string HttpTestServer::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::string HttpTestServer::Key(const std::string& path) {
  size_t start = path.find_first_not_of('/');
  return start == std::string::npos ? std::string() : path.substr(start);
}

HttpTestServer::Rule HttpTestServer::RuleFor(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = perPath_.find(key);
  return it != perPath_.end() ? it->second : all_;
}

// The caller must hold the mutex, as the reference points into the shared rules. A new path starts
// from the defaults, not from all_: after FailWith(500), CutAfter("a", 10) makes "a" answer with
// 200 and a cut body.
HttpTestServer::Rule& HttpTestServer::Editable(const std::string* path) {
  if (!path) return all_;
  auto [it, added] = perPath_.try_emplace(Key(*path));
  return it->second;
}

void HttpTestServer::FailWith(int status) {
  std::lock_guard lock(mutex_);
  Editable(nullptr).failStatus = status;
}

void HttpTestServer::FailWith(const std::string& path, int status) {
  std::lock_guard lock(mutex_);
  Editable(&path).failStatus = status;
}

void HttpTestServer::CutAfter(size_t bytes) {
  std::lock_guard lock(mutex_);
  Editable(nullptr).cutAfter = static_cast<long long>(bytes);
}

void HttpTestServer::CutAfter(const std::string& path, size_t bytes) {
  std::lock_guard lock(mutex_);
  Editable(&path).cutAfter = static_cast<long long>(bytes);
}

void HttpTestServer::SlowBody(size_t chunkBytes, double secondsPerChunk) {
  std::lock_guard lock(mutex_);
  Rule& r = Editable(nullptr);
  // A slowChunk of 0 means no slowing, so 0 is raised to 1 to keep the delay in force.
  r.slowChunk = std::max<size_t>(1, chunkBytes);
  r.slowDelay = secondsPerChunk;
}

void HttpTestServer::SlowBody(const std::string& path, size_t chunkBytes, double secondsPerChunk) {
  std::lock_guard lock(mutex_);
  Rule& r = Editable(&path);
  r.slowChunk = std::max<size_t>(1, chunkBytes);
  r.slowDelay = secondsPerChunk;
}

void HttpTestServer::Reset() {
  std::lock_guard lock(mutex_);
  all_ = Rule();
  perPath_.clear();
}

void HttpTestServer::Hold(const std::string& path) {
  std::lock_guard lock(mutex_);
  held_[Key(path)] = true;
}

void HttpTestServer::Release(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    held_[Key(path)] = false;
  }
  stopCv_.notify_all();
}

int HttpTestServer::RequestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(Key(path));
  return it == counts_.end() ? 0 : it->second;
}

// A wake from Release does not shorten the pause: the predicate is still false, so the wait goes
// on to the same deadline.
bool HttpTestServer::Pause(double seconds) {
  std::unique_lock lock(mutex_);
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  stopCv_.wait_until(lock, until, [this] { return stopping_; });
  return !stopping_;
}

}  // namespace engine::testing
