// MailChimpCore: the client of the mailing-list service behind the newsletter. One form
// POST per request to `uri` (the data-centre code in place of "<dc>", the method name
// appended), the XML reply parsed and handed to that request's callback exactly once, with
// isErrored set when the transfer failed, the status was not 2xx, the reply was not XML or
// it held an "error" element.
//
// The key, the list id and the URL template are settings read at run time from the
// environment: ZIBBO_NEWSLETTER_API_KEY ("<key>-<dc>"), ZIBBO_NEWSLETTER_LIST_ID,
// ZIBBO_NEWSLETTER_URI ("https://<dc>.<api host>/1.3/?output=xml&method="; plain http only
// for loopback hosts), and optionally ZIBBO_NEWSLETTER_GROUPING_NAME and
// ZIBBO_NEWSLETTER_GROUP_VALUE. Neither the key, the list id, the address nor the request
// body is ever logged. Redirects are not followed (they would carry the key elsewhere).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/time/routine.h"

namespace pugi {
class xml_document;
}

class MailChimpCore : public engine::Behaviour {
 public:
  // The parsed reply, or null when the request failed before a document was read.
  using Callback = std::function<void(const pugi::xml_document*)>;
  using Options = std::vector<std::pair<std::string, std::string>>;

  std::string apiKey;
  std::string listId;
  std::string dataCenter;
  std::string groupingsName;
  std::string groupValue;
  bool isErrored = false;
  bool showLists = false;
  static inline std::string uri;
  Options options;
  std::string method;
  Callback cb;

  static constexpr const char* kObjectName = "MailChimpBlob";
  static constexpr const char* kNoKeyMessage = "Cannot call MailChimp without an API Key. Sorry.";

  // The client on the object "MailChimpBlob", made (object, component or both) when missing.
  static MailChimpCore* Instance();

  // Fills the empty settings from the environment.
  void Awake() override;
  // Splits the key at its dash: the key before, the data-centre code after.
  void Start() override;

  void Subscribe(const std::string& firstname, const std::string& lastname,
                 const std::string& email, Callback callback);
  void Lists();

  // The URL of a request for the method, or empty when the template or the data-centre
  // code cannot make a safe one (an http URL to a host that is not loopback, a code that is
  // not lower-case letters and digits).
  static std::string RequestUrl(const std::string& uriTemplate, const std::string& dataCenter,
                                const std::string& method);
  // Replaces the key with "*" characters wherever it occurs in a text about to be logged.
  static std::string Masked(const std::string& text);

  // The number of requests started and not yet answered.
  int pendingRequests() const { return pending_; }

 private:
  engine::Routine Finish(Options fields, std::string requestMethod, Callback callback);
  void Deliver(const Callback& callback, const pugi::xml_document* document);
  bool started_ = false;
  int pending_ = 0;
};
