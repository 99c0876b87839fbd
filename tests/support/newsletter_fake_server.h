// A loopback stand-in for the mailing-list service: serves POST /1.3/ on 127.0.0.1, records
// every request (method, path, query, Host, Content-Type, the decoded form fields, the raw
// body) and answers with the reply the test chose. Stops in its destructor.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class NewsletterFakeServer {
 public:
  struct Request {
    std::string method, path, host, contentType, authorization, userAgent, body;
    std::multimap<std::string, std::string> query;
    std::multimap<std::string, std::string> fields;
  };
  struct Reply {
    int status = 200;
    std::string body = "<MCAPI type=\"boolean\">true</MCAPI>";
    std::string location;  // for a redirect
  };

  static constexpr const char* kSuccess = "<MCAPI type=\"boolean\">true</MCAPI>";
  static constexpr const char* kAlreadySubscribed =
      "<MCAPI type=\"array\"><error>parent@example.org is already subscribed to list News"
      "</error><code>214</code></MCAPI>";
  static constexpr const char* kInvalidKey =
      "<MCAPI type=\"array\"><error>Invalid key</error><code>104</code></MCAPI>";

  NewsletterFakeServer() {
    server_.Post("/1.3/", [this](const httplib::Request& req, httplib::Response& res) {
      Request r;
      r.method = req.method;
      r.path = req.path;
      r.host = req.get_header_value("Host");
      r.contentType = req.get_header_value("Content-Type");
      r.authorization = req.get_header_value("Authorization");
      r.userAgent = req.get_header_value("User-Agent");
      r.body = req.body;
      // httplib merges the query and the form fields into params; split them again.
      httplib::detail::parse_query_text(req.target.substr(req.target.find('?') + 1), r.query);
      httplib::detail::parse_query_text(req.body, r.fields);
      Reply reply;
      {
        std::unique_lock lock(mutex_);
        requests_.push_back(r);
        released_.wait(lock, [this] { return !held_; });
        reply = reply_;
      }
      res.status = reply.status;
      if (!reply.location.empty()) res.set_header("Location", reply.location);
      res.set_content(reply.body, "text/xml");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("NewsletterFakeServer: no loopback port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 5000 && !server_.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~NewsletterFakeServer() {
    Release();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  int port() const { return port_; }
  // The URL template for a data-centre code: its host is "<dc>.localhost", which resolves to
  // the loopback address.
  std::string UriTemplate() const {
    return "http://<dc>.localhost:" + std::to_string(port_) + "/1.3/?output=xml&method=";
  }
  void Answer(Reply reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
  }
  // While held, a request is recorded but its reply waits for Release(), so a test can look
  // at the client while the request is on its way.
  void Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    released_.notify_all();
  }
  std::vector<Request> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool held_ = false;
  Reply reply_;
  std::vector<Request> requests_;
};

}  // namespace test_support
