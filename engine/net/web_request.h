// An asynchronous HTTP(S) or file:// request, driven by the engine once per frame on the
// main thread. Await it from a routine (`co_await request;`) or poll isDone(). Main thread
// only. URLs: http, https, and file:// ("file:///abs/path", also "file:////abs/path").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/routine.h"

namespace engine {

class WebRequestSystem;

class WebRequest {
 public:
  using FormFields = std::vector<std::pair<std::string, std::string>>;

  // Both start at the engine's next frame, so SetTimeouts can follow the call. Without a
  // running engine the request is done at once with an error.
  static std::shared_ptr<WebRequest> Get(const std::string& url);
  // Sends the fields as application/x-www-form-urlencoded, names and values escaped.
  static std::shared_ptr<WebRequest> Post(const std::string& url, const FormFields& formFields);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  // True once the request succeeded, failed or was disposed.
  bool isDone() const { return done_; }
  // Empty on success. An HTTP status of 400 or more ("HTTP/1.1 404 Not Found"), a transport
  // failure (a body cut short included), "request disposed" or "engine stopped".
  const std::string& error() const { return error_; }
  // The HTTP status of the final response; 0 before it arrives and for file:// URLs.
  long responseCode() const { return responseCode_; }
  // The body. Kept for an HTTP error status; empty after a transport failure.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
  // 0..1; stays 0 while the size is unknown, 1 once the request succeeded.
  float downloadProgress() const { return downloadProgress_; }
  float uploadProgress() const { return uploadProgress_; }

  // Only before the request starts (the frame after Get or Post); later calls are ignored
  // with a warning. Idle means no byte arrived for that long (whole seconds, rounded up).
  void SetTimeouts(double connectSeconds, double idleSeconds);
  // Only before the request starts, as SetTimeouts. The whole request, connecting and
  // redirects included, fails once it has run this long; 0 (the default) sets no deadline.
  void SetDeadline(double seconds);
  // Only before the request starts. The transfer fails when fewer than bytesPerSecond
  // arrive on average over a span of `seconds` (spans follow one another from the start),
  // so a server that trickles a byte now and then cannot hold it open; 0 turns it off.
  void SetMinimumRate(double bytesPerSecond, double seconds);
  // Only before the request starts, as SetTimeouts. Off: a redirect is not followed and
  // the request ends with the 3xx response (responseCode) as it came.
  void SetFollowRedirects(bool follow);
  // What requests and background downloads made from now on start with (10 s and 30 s).
  static void SetDefaultTimeouts(double connectSeconds, double idleSeconds);
  // Cancels the transfer; the request is then done with the error "request disposed" and
  // nothing the transfer received afterwards reaches it.
  void Dispose();

 private:
  friend class WebRequestSystem;
  struct Transfer;
  WebRequest(std::string url);
  static std::shared_ptr<WebRequest> Create(std::string url, bool post, std::string body);
  void Finish(std::string error);
  // The rate rule at a progress report; false (with rateError_ set) ends the transfer.
  bool RateHolds(long long received);

  std::string url_;
  bool post_ = false;
  std::string postBody_;
  double connectSeconds_;
  double idleSeconds_;
  double deadlineSeconds_ = 0;
  bool followRedirects_ = true;
  double minimumRate_ = 0;
  double rateSeconds_ = 0;
  // The span of the rate rule in progress: when it began (seconds on the steady clock,
  // negative before the first) and the bytes received by then.
  double rateSpanStart_ = -1;
  long long rateSpanBytes_ = 0;
  std::string rateError_;
  bool started_ = false;
  bool done_ = false;
  std::string error_;
  long responseCode_ = 0;
  std::vector<uint8_t> bytes_;
  float downloadProgress_ = 0;
  float uploadProgress_ = 0;
  std::unique_ptr<Transfer> transfer_;
  std::weak_ptr<WebRequestSystem> system_;
};

inline Until operator co_await(const std::shared_ptr<WebRequest>& request) {
  return Until([request] { return request->isDone(); });
}

}  // namespace engine
