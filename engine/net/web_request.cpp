/*
 * Runs requests through one curl multi handle that is advanced once per frame without blocking.
 * Create queues a request with the engine's WebRequestSystem; Poll gives it an easy handle, lets
 * curl move bytes and collects the transfers that ended. Curl calls OnBody and OnProgress from
 * inside curl_multi_perform, so they write to the request on the polling thread. Success, failure
 * and disposal all end in Finish, which frees the easy handle; one that was added to the multi
 * handle must be removed from it first.
 */
#include "engine/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/net/curl_setup.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {

// The most a body's announced size reserves ahead of its arrival.
constexpr curl_off_t kMaxReserve = 256 << 20;

// Works byte by byte, so a multi-byte character becomes several escapes: a UTF-8 "é" (C3 A9) gives
// "%C3%A9", and a space gives "%20", not "+".
std::string FormEscape(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a byte above 127 in a signed char would make the table index below negative.
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

// What curl needs for one running transfer. Curl keeps a pointer to errorBuffer, so the struct
// stays at one heap address and its destructor closes the handle before the buffer goes.
struct WebRequest::Transfer {
  CURL* easy = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  net::StatusLine status;
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }
};

// The engine's curl multi handle and the requests it drives. One per engine; it goes when
// the engine does and fails what is still running.
class WebRequestSystem : public EngineSystem {
 public:
  WebRequestSystem();
  ~WebRequestSystem() override;
  WebRequestSystem(const WebRequestSystem&) = delete;
  WebRequestSystem& operator=(const WebRequestSystem&) = delete;

  std::vector<PhaseSlot> Phases() const override {
    return {{FramePhase::PlatformEvents, system_order::kWebRequests}};
  }
  void RunPhase(FramePhase) override { Poll(); }

  void Add(std::shared_ptr<WebRequest> request) { pending_.push_back(std::move(request)); }
  // Stops driving the request; returns the system's reference so the caller outlives it.
  std::shared_ptr<WebRequest> Cancel(WebRequest* request);

 private:
  void Poll();
  void StartTransfer(const std::shared_ptr<WebRequest>& request);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                        curl_off_t ulNow);

  CURLM* multi_;
  // Queued requests have no easy handle yet; those in active_ have one that is attached to multi_.
  // Both lists own their requests, so a transfer goes on when the caller drops its pointer.
  std::vector<std::shared_ptr<WebRequest>> pending_;
  std::vector<std::shared_ptr<WebRequest>> active_;
};

WebRequestSystem::WebRequestSystem() {
  net::EnsureCurlGlobal();
  multi_ = curl_multi_init();
}

// The order matters to curl: easy handles leave the multi handle, Finish frees them, and the multi
// handle is cleaned up last.
WebRequestSystem::~WebRequestSystem() {
  auto active = std::move(active_);
  auto pending = std::move(pending_);
  for (auto& request : active) {
    curl_multi_remove_handle(multi_, request->transfer_->easy);
    request->Finish("engine stopped");
  }
  for (auto& request : pending) request->Finish("engine stopped");
  curl_multi_cleanup(multi_);
}

// Returns null when the request is in neither list. It does not mark the request done; Dispose
// does that afterwards.
std::shared_ptr<WebRequest> WebRequestSystem::Cancel(WebRequest* request) {
  std::shared_ptr<WebRequest> keep;
  auto take = [&](std::vector<std::shared_ptr<WebRequest>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<WebRequest>& r) {
      return r.get() == request;
    });
    if (it == list.end()) return false;
    keep = *it;
    list.erase(it);
    return true;
  };
  take(pending_);
  // Only an active request is attached to the multi handle; a pending one has no transfer_ to
  // read.
  if (take(active_)) curl_multi_remove_handle(multi_, request->transfer_->easy);
  return keep;
}

// Moves a request from queued to running. On failure it finishes the request with an error and
// never lists it in active_, so active_ holds only attached handles.
void WebRequestSystem::StartTransfer(const std::shared_ptr<WebRequest>& request) {
  request->started_ = true;
  request->transfer_ = std::make_unique<WebRequest::Transfer>();
  auto& t = *request->transfer_;
  t.easy = curl_easy_init();
  if (!t.easy) {
    request->Finish("could not create a transfer");
    return;
  }
  net::ApplyTransferRules(t.easy, request->url_, request->connectSeconds_, request->idleSeconds_);
  // Must follow ApplyTransferRules, since the value set last for a curl option is the one that
  // counts.
  if (!request->followRedirects_) curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 0L);
  // Rounded up because curl reads 0 as no limit: a deadline of 0.0004 s becomes 1 ms instead of
  // none.
  if (request->deadlineSeconds_ > 0)
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::ceil(request->deadlineSeconds_ * 1000)));
  curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  // Curl holds the request as a raw pointer here and in the callbacks' data; the reference in
  // active_ keeps it valid while the transfer runs.
  curl_easy_setopt(t.easy, CURLOPT_PRIVATE, request.get());
  curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &WebRequestSystem::OnBody);
  curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, request.get());
  // Curl calls the progress callback only with NOPROGRESS off, and the rate rule depends on that
  // callback.
  curl_easy_setopt(t.easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(t.easy, CURLOPT_XFERINFOFUNCTION, &WebRequestSystem::OnProgress);
  curl_easy_setopt(t.easy, CURLOPT_XFERINFODATA, request.get());
  t.status.Install(t.easy);
  if (request->post_) {
    // The size has to be set before COPYPOSTFIELDS, which otherwise measures the body with strlen
    // and would stop at a zero byte.
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request->postBody_.size()));
    curl_easy_setopt(t.easy, CURLOPT_COPYPOSTFIELDS, request->postBody_.c_str());
  }
  if (curl_multi_add_handle(multi_, t.easy) != CURLM_OK) {
    request->Finish("could not start the transfer");
    return;
  }
  active_.push_back(request);
}

void WebRequestSystem::Poll() {
  // Takes the whole queue, so a request gets one start attempt and is not queued again if that
  // fails.
  auto starting = std::move(pending_);
  pending_.clear();
  for (auto& request : starting)
    if (!request->done_) StartTransfer(request);
  if (active_.empty()) return;

  int running = 0;
  curl_multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    WebRequest* raw = nullptr;
    // The raw pointer serves only as a search key until a match in active_ supplies an owning
    // reference.
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
    // Read now, because removing the handle from the multi handle invalidates msg.
    CURLcode code = msg->data.result;
    auto it = std::find_if(active_.begin(), active_.end(),
                           [&](const std::shared_ptr<WebRequest>& r) { return r.get() == raw; });
    if (it == active_.end()) continue;
    // Copied before the erase, which may drop the last other reference to the request.
    std::shared_ptr<WebRequest> request = *it;
    active_.erase(it);
    curl_multi_remove_handle(multi_, msg->easy_handle);
    auto& t = *request->transfer_;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    request->responseCode_ = status;
    // Curl reports a stop by OnProgress only as an aborted callback, so the rate rule's own text
    // replaces that. The text is built before Finish, which destroys the error buffer and status
    // line used here.
    std::string error = code == CURLE_ABORTED_BY_CALLBACK && !request->rateError_.empty()
                            ? request->rateError_
                            : net::TransferError(code, t.errorBuffer, status, t.status);
    // A partial body is dropped on a transport failure. An HTTP error status can come with
    // CURLE_OK, and then its body stays.
    if (code != CURLE_OK) request->bytes_.clear();
    request->Finish(std::move(error));
  }
}

size_t WebRequestSystem::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<WebRequest*>(self);
  size_t n = size * count;
  auto& bytes = request->bytes_;
  // True only before the first allocation, so the announced size is looked up and reserved ahead
  // of the first bytes, not for later chunks.
  if (bytes.empty() && bytes.capacity() == 0) {
    // Growing from nothing to a large body copies it about twice over; the announced size
    // is trusted only up to a bound, so a false header cannot force a huge allocation.
    curl_off_t announced = -1;
    curl_easy_getinfo(request->transfer_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced > 0) bytes.reserve(static_cast<size_t>(std::min(announced, kMaxReserve)));
  }
  bytes.insert(bytes.end(), data, data + n);
  // Any count other than n would make curl fail the transfer with a write error.
  return n;
}

int WebRequestSystem::OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow,
                                 curl_off_t ulTotal, curl_off_t ulNow) {
  auto* request = static_cast<WebRequest*>(self);
  // Curl passes a total of 0 while the size is unknown; the progress then keeps its value and
  // nothing is divided by zero.
  if (dlTotal > 0)
    request->downloadProgress_ =
        std::min(1.0f, static_cast<float>(static_cast<double>(dlNow) / dlTotal));
  if (ulTotal > 0)
    request->uploadProgress_ =
        std::min(1.0f, static_cast<float>(static_cast<double>(ulNow) / ulTotal));
  return request->RateHolds(static_cast<long long>(dlNow)) ? 0 : 1;
}

// Compares the average of a whole span with the minimum. With 1000 bytes a second over 5 s, a span
// that gained 4000 bytes in 5 s runs at 800 and fails; one that gained 10000 runs at 2000 and the
// next span begins.
bool WebRequest::RateHolds(long long received) {
  if (minimumRate_ <= 0 || rateSeconds_ <= 0) return true;
  double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (rateSpanStart_ < 0) {
    rateSpanStart_ = now;
    rateSpanBytes_ = received;
    return true;
  }
  double elapsed = now - rateSpanStart_;
  if (elapsed < rateSeconds_) return true;
  // Divides by the time that really passed, since reports seldom fall exactly on the end of a
  // span.
  double rate = static_cast<double>(received - rateSpanBytes_) / elapsed;
  if (rate < minimumRate_) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Transfer too slow: %.0f bytes a second over %.1f s, below the %.0f required",
                  rate, elapsed, minimumRate_);
    rateError_ = text;
    return false;
  }
  rateSpanStart_ = now;
  rateSpanBytes_ = received;
  return true;
}

// The defaults are copied here, so a later SetDefaultTimeouts leaves existing requests as they
// are.
WebRequest::WebRequest(std::string url)
    : url_(std::move(url)),
      connectSeconds_(net::DefaultTimeouts().connectSeconds),
      idleSeconds_(net::DefaultTimeouts().idleSeconds) {}

void WebRequest::SetDefaultTimeouts(double connectSeconds, double idleSeconds) {
  net::SetDefaultTimeouts({connectSeconds, idleSeconds});
}

// Defined here because the unique_ptr needs the complete Transfer type to delete it.
WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Create(std::string url, bool post, std::string body) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
  request->post_ = post;
  request->postBody_ = std::move(body);
  Engine* engine = Engine::Current();
  if (!engine) {
    request->Finish("no engine is running");
    return request;
  }
  engine->System<WebRequestSystem>().Add(request);
  // Weak, because the system owns the request through its lists and a strong pointer back would
  // form a cycle.
  request->system_ = engine->WeakSystem<WebRequestSystem>();
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
  return Create(url, false, {});
}

// Fields keep their order and duplicates: a = "1 2" and b = "&" give "a=1%202&b=%26".
std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, const FormFields& formFields) {
  std::string body;
  for (const auto& [name, value] : formFields) {
    if (!body.empty()) body += '&';
    body += FormEscape(name);
    body += '=';
    body += FormEscape(value);
  }
  return Create(url, true, std::move(body));
}

void WebRequest::SetTimeouts(double connectSeconds, double idleSeconds) {
  // StartTransfer copies the timeouts into the curl handle, so a change after that would have no
  // effect.
  if (started_ || done_) {
    Log::Warning("WebRequest.SetTimeouts: the request to " + url_ +
                 " has already started; the timeouts are unchanged");
    return;
  }
  connectSeconds_ = connectSeconds;
  idleSeconds_ = idleSeconds;
}

void WebRequest::SetDeadline(double seconds) {
  if (started_ || done_) {
    Log::Warning("WebRequest.SetDeadline: the request to " + url_ +
                 " has already started; the deadline is unchanged");
    return;
  }
  deadlineSeconds_ = seconds;
}

void WebRequest::SetFollowRedirects(bool follow) {
  if (started_ || done_) {
    Log::Warning("WebRequest.SetFollowRedirects: the request to " + url_ +
                 " has already started; it is unchanged");
    return;
  }
  followRedirects_ = follow;
}

void WebRequest::SetMinimumRate(double bytesPerSecond, double seconds) {
  if (started_ || done_) {
    Log::Warning("WebRequest.SetMinimumRate: the request to " + url_ +
                 " has already started; the rate rule is unchanged");
    return;
  }
  // RateHolds reads both values during the transfer; zero or less in either one turns the rule
  // off.
  minimumRate_ = bytesPerSecond;
  rateSeconds_ = seconds;
}

void WebRequest::Dispose() {
  if (done_) return;
  // Holds the system's reference until the function returns, as it may be the last one keeping
  // this object alive.
  std::shared_ptr<WebRequest> keep;
  if (auto system = system_.lock()) keep = system->Cancel(this);
  bytes_.clear();
  Finish("request disposed");
}

// An empty error means success and sets both progress values to 1; a failure leaves them where
// they stopped. The body is not touched, so callers that must discard it clear bytes_ themselves.
void WebRequest::Finish(std::string error) {
  done_ = true;
  error_ = std::move(error);
  transfer_.reset();
  postBody_.clear();
  if (error_.empty()) {
    downloadProgress_ = 1;
    uploadProgress_ = 1;
  }
}

}  // namespace engine
