/*
 * Shared libcurl setup for transfers: default timeouts, URL escaping, handle options and error
 * text. A caller runs EnsureCurlGlobal() before creating a handle, then ApplyTransferRules() and
 * StatusLine::Install(), and afterwards gets the failure text from TransferError(). The default
 * timeouts are shared between threads under a mutex and reach a handle only as arguments.
 */
#include "engine/net/curl_setup.h"

#include <cmath>
#include <mutex>

namespace engine::net {

namespace {
std::mutex g_timeoutsMutex;
Timeouts g_timeouts{kDefaultConnectSeconds, kDefaultIdleSeconds};
}  // namespace

Timeouts DefaultTimeouts() {
  std::lock_guard lock(g_timeoutsMutex);
  return g_timeouts;
}

void SetDefaultTimeouts(Timeouts timeouts) {
  std::lock_guard lock(g_timeoutsMutex);
  g_timeouts = timeouts;
}

std::string WireUrl(const std::string& url) {
  size_t query = url.find('?');
  if (query == std::string::npos) return url;
  std::string out = url.substr(0, query + 1);
  for (size_t i = query + 1; i < url.size(); ++i) {
    // Only the first '?' stays raw: a?b=1?c=2 becomes a?b=1%3Fc=2.
    if (url[i] == '?')
      out += "%3F";
    else
      out += url[i];
  }
  return out;
}

void EnsureCurlGlobal() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void ApplyTransferRules(CURL* easy, const std::string& url, double connectSeconds,
                        double idleSeconds) {
  const std::string wire = WireUrl(url);
  // curl copies the string, so wire may go out of scope before the transfer.
  curl_easy_setopt(easy, CURLOPT_URL, wire.c_str());
  // Keeps curl from using signals for timeouts, which do not suit a threaded process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  // Narrower than the list above: a URL may name a file directly, but a redirect cannot lead to
  // one.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // One read per buffer, and a poll reads at most about a hundred: with curl's 16 KB
  // default a once-a-frame poll tops out near 1.6 MB a frame (100 MB/s at 60 fps).
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  // Rounds up so a tiny timeout does not become 0: 0.0004 s gives 1 ms.
  long connectMs = connectSeconds > 0 ? static_cast<long>(std::ceil(connectSeconds * 1000)) : 0;
  // 0 would mean curl's own 300 s default; keep a bound even for a bad argument.
  if (connectMs <= 0) connectMs = static_cast<long>(kDefaultConnectSeconds * 1000);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
  long idle = idleSeconds > 0 ? static_cast<long>(std::ceil(idleSeconds)) : 0;
  if (idle <= 0) idle = static_cast<long>(kDefaultIdleSeconds);
  // Aborts after idle seconds below 1 byte per second; a long transfer that keeps moving has no
  // total limit.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, idle);
}

void StatusLine::Install(CURL* easy) {
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &StatusLine::OnHeader);
  // curl keeps this pointer, so the object must stay in place until the transfer ends.
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
}

size_t StatusLine::OnHeader(char* data, size_t size, size_t count, void* self) {
  size_t n = size * count;
  std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
      line.pop_back();
    static_cast<StatusLine*>(self)->text_ = line;
  }
  // Any other count makes curl abort the transfer.
  return n;
}

std::string TransferError(CURLcode code, const char* errorBuffer, long responseCode,
                          const StatusLine& status) {
  if (code != CURLE_OK) {
    if (errorBuffer && errorBuffer[0]) return errorBuffer;
    return curl_easy_strerror(code);
  }
  // An HTTP error still arrives with CURLE_OK, as ApplyTransferRules() does not set
  // CURLOPT_FAILONERROR.
  if (responseCode >= 400) {
    if (!status.text().empty()) return status.text();
    return "HTTP " + std::to_string(responseCode);
  }
  return {};
}

}  // namespace engine::net
