#include "parental/mail_chimp_core.h"

#include <cstdlib>
#include <pugixml.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/net/web_request.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool IsLowerAlnum(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// The host of an http(s) URL (no port), or empty.
std::string HostOf(const std::string& url, std::string& scheme) {
  const auto colon = url.find("://");
  if (colon == std::string::npos) return "";
  scheme = url.substr(0, colon);
  const auto start = colon + 3;
  auto end = url.find_first_of(":/?#", start);
  if (end == std::string::npos) end = url.size();
  return url.substr(start, end - start);
}

bool IsLoopbackHost(const std::string& host) {
  const std::string suffix = ".localhost";
  return host == "localhost" || host == "127.0.0.1" ||
         (host.size() > suffix.size() &&
          host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0);
}

bool HasElement(const pugi::xml_node& root, const char* name) {
  return static_cast<bool>(root.find_node([&](pugi::xml_node n) {
    return std::string(n.name()) == name;
  }));
}

// The settings no log line may show: every key and list id read.
std::vector<std::string>& Secrets() {
  static std::vector<std::string> secrets;
  return secrets;
}

void KeepSecret(const std::string& secret) {
  if (secret.empty()) return;
  for (const std::string& s : Secrets())
    if (s == secret) return;
  Secrets().push_back(secret);
}

}  // namespace

MailChimpCore* MailChimpCore::Instance() {
  engine::SceneObject* blob = engine::SceneObject::Find(kObjectName);
  if (!blob) blob = engine::SceneObject::Create(kObjectName);
  if (auto* client = blob->GetComponent<MailChimpCore>()) return client;
  return blob->AddComponent<MailChimpCore>();
}

void MailChimpCore::Awake() {
  if (apiKey.empty()) apiKey = Env("ZIBBO_NEWSLETTER_API_KEY");
  if (listId.empty()) listId = Env("ZIBBO_NEWSLETTER_LIST_ID");
  if (groupingsName.empty()) groupingsName = Env("ZIBBO_NEWSLETTER_GROUPING_NAME");
  if (groupValue.empty()) groupValue = Env("ZIBBO_NEWSLETTER_GROUP_VALUE");
  if (uri.empty()) uri = Env("ZIBBO_NEWSLETTER_URI");
  KeepSecret(apiKey);
  KeepSecret(listId);
}

void MailChimpCore::Start() {
  if (started_) return;
  started_ = true;
  const auto dash = apiKey.find('-');
  if (dash != std::string::npos && dash > 0) {
    const std::string whole = apiKey;
    apiKey = whole.substr(0, dash);
    const auto next = whole.find('-', dash + 1);
    dataCenter = whole.substr(dash + 1, next == std::string::npos ? std::string::npos
                                                                  : next - dash - 1);
    KeepSecret(apiKey);
  }
  if (apiKey.empty() || uri.empty())
    engine::Log::Info("The newsletter is not configured: no key or no service address.");
  if (showLists) Lists();
}

std::string MailChimpCore::Masked(const std::string& text) {
  std::string out = text;
  for (const std::string& secret : Secrets()) {
    if (secret.size() < 4) continue;
    for (auto at = out.find(secret); at != std::string::npos; at = out.find(secret, at))
      out.replace(at, secret.size(), std::string(secret.size(), '*'));
  }
  return out;
}

std::string MailChimpCore::RequestUrl(const std::string& uriTemplate,
                                      const std::string& dataCenter, const std::string& method) {
  if (!IsLowerAlnum(dataCenter)) return "";
  std::string url = uriTemplate;
  const auto at = url.find("<dc>");
  if (at == std::string::npos) return "";
  url.replace(at, 4, dataCenter);
  std::string scheme;
  const std::string host = HostOf(url, scheme);
  if (host.empty()) return "";
  if (scheme != "https" && !(scheme == "http" && IsLoopbackHost(host))) return "";
  return url + method;
}

void MailChimpCore::Subscribe(const std::string& firstname, const std::string& lastname,
                              const std::string& email, Callback callback) {
  options = {{"email_address", email},
             {"merge_vars[FNAME]", firstname},
             {"merge_vars[LNAME]", lastname}};
  // A grouping goes only as a whole: its name and its value.
  if (!groupingsName.empty() && !groupValue.empty()) {
    options.emplace_back("merge_vars[GROUPINGS][0][name]", groupingsName);
    options.emplace_back("merge_vars[GROUPINGS][0][groups]", groupValue);
  }
  method = "listSubscribe";
  cb = std::move(callback);
  ++pending_;
  StartRoutine(Finish(options, method, cb));
}

void MailChimpCore::Lists() {
  options = {{"start", "0"}, {"limit", "25"}, {"sortField", "created"}, {"sortDir", "DESC"}};
  method = "lists";
  cb = [](const pugi::xml_document* document) {
    if (!document) return;
    for (const pugi::xpath_node& found : document->select_nodes("//struct")) {
      const pugi::xml_node s = found.node();
      const std::string id = s.child("id").text().get();
      // The list ids stay out of the log.
      engine::Log::Info(std::string(id.size(), '*') + " // " + s.child("name").text().get());
    }
  };
  ++pending_;
  StartRoutine(Finish(options, method, cb));
}

void MailChimpCore::Deliver(const Callback& callback, const pugi::xml_document* document) {
  --pending_;
  if (!callback) return;
  try {
    callback(document);
  } catch (const std::exception& e) {
    // Called once per request: a failing handler is logged, not called again.
    isErrored = true;
    engine::Log::Warning(std::string("MailChimpCore: the reply handler failed: ") + e.what(), this);
  }
}

engine::Routine MailChimpCore::Finish(Options fields, std::string requestMethod, Callback callback) {
  isErrored = false;
  if (apiKey.empty() || dataCenter.empty()) {
    engine::Log::Warning("Exception", this);
    engine::Log::Warning(kNoKeyMessage, this);
    isErrored = true;
    Deliver(callback, nullptr);
    co_return;
  }
  const std::string url = RequestUrl(uri, dataCenter, requestMethod);
  if (url.empty()) {
    engine::Log::Warning("MailChimpCore: the service address is not a safe http(s) URL", this);
    isErrored = true;
    Deliver(callback, nullptr);
    co_return;
  }
  engine::Log::Info("To Request URL " + Masked(url));
  fields.emplace_back("apikey", apiKey);
  if (!listId.empty()) fields.emplace_back("id", listId);
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Post(url, fields);
  request->SetFollowRedirects(false);
  co_await request;
  const long status = request->responseCode();
  const bool transferOk = request->error().empty() && status >= 200 && status < 300;
  auto document = std::make_unique<pugi::xml_document>();
  const std::string body = request->text();
  const bool parsed = !body.empty() && document->load_string(body.c_str()) &&
                      document->document_element();
  const bool replyHasError = parsed && HasElement(*document, "error");
  isErrored = !transferOk || !parsed || replyHasError;
  std::string code;
  if (parsed)
    if (pugi::xml_node c = document->find_node([](pugi::xml_node n) { return std::string(n.name()) == "code"; }))
      code = c.text().get();
  engine::Log::Info("MailChimpCore: " + requestMethod + " answered with status " +
                        std::to_string(status) + ", " + std::to_string(body.size()) + " bytes" +
                        (replyHasError ? ", an error" : "") +
                        (code.empty() ? "" : ", code " + Masked(code)),
                    this);
  Deliver(callback, parsed ? document.get() : nullptr);
}
