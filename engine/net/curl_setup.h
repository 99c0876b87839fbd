// The transfer rules every web request and background download shares: libcurl's
// one-time global setup, TLS verification, allowed protocols, redirects and timeouts.
#pragma once

#include <curl/curl.h>

#include <string>

namespace engine::net {

constexpr double kDefaultConnectSeconds = 10;
constexpr double kDefaultIdleSeconds = 30;
constexpr long kReceiveBufferBytes = 256 * 1024;

// The timeouts new requests and downloads start with (see WebRequest::SetDefaultTimeouts).
struct Timeouts {
  double connectSeconds;
  double idleSeconds;
};
Timeouts DefaultTimeouts();
void SetDefaultTimeouts(Timeouts timeouts);

// The URL as it is sent: a '?' inside the query is escaped as "%3F". Such URLs arise when
// a cache-busting query is appended twice; some servers refuse the raw form, and a static
// file server reads both the same.
std::string WireUrl(const std::string& url);

// Safe to call from any thread, any number of times.
void EnsureCurlGlobal();

// Applies the shared rules to an easy handle. The idle timeout is whole seconds in
// libcurl, so it is rounded up (at least 1 s).
void ApplyTransferRules(CURL* easy, const std::string& url, double connectSeconds,
                        double idleSeconds);

// The text of the last status line seen ("HTTP/1.1 404 Not Found"), gathered by a header
// callback; a redirect's status line is replaced by the next one.
class StatusLine {
 public:
  void Install(CURL* easy);
  const std::string& text() const { return text_; }

 private:
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  std::string text_;
};

// The failure text for a finished transfer, or empty when it succeeded: curl's detailed
// error for a transport failure, the status line for an HTTP status of 400 or more.
std::string TransferError(CURLcode code, const char* errorBuffer, long responseCode,
                          const StatusLine& status);

}  // namespace engine::net
