// The newsletter: the client's exact requests against a loopback stand-in of the service,
// how each answer reaches the form's status line, what never reaches the log, and the
// e-mail check.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <chrono>
#include <thread>

#include "engine/platform/device.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "frame/plugin/phone_interop.h"
#include "parental/email_address.h"
#include "parental/mail_chimp_core.h"
#include "parental/newsletter_button_handler.h"
#include "tests/integration/app_run.h"
#include "tests/support/env_guard.h"
#include "tests/support/newsletter_fake_server.h"

using app_test::AppRun;
using test_support::NewsletterFakeServer;

namespace {

// The key without its suffix. The fixture configures this text plus "-us7", and the posted apikey
// field is expected to hold only the part before the dash.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kListId = "a1b2c3d4e5";
// The plus sign is there for the encoding check: in a form body a bare "+" decodes to a space, so
// it has to travel as %2B.
constexpr const char* kAddress = "parent+news@example.org";

// Member order matters here. The server and the guards are built before the app run and destroyed
// after it, so the app is gone before the guards and the server are. The constructor body sets the
// variables once all members exist, and the scene that reads them is loaded later, in OpenForm.
class NewsletterTest : public ::testing::Test {
 protected:
  NewsletterTest()
      : keyGuard("ZIBBO_NEWSLETTER_API_KEY"),
        listGuard("ZIBBO_NEWSLETTER_LIST_ID"),
        uriGuard("ZIBBO_NEWSLETTER_URI") {
    setenv("ZIBBO_NEWSLETTER_API_KEY", (std::string(kKey) + "-us7").c_str(), 1);
    setenv("ZIBBO_NEWSLETTER_LIST_ID", kListId, 1);
    setenv("ZIBBO_NEWSLETTER_URI", fake.UriTemplate().c_str(), 1);
    // The address is static and outlives a fixture. Clearing it here and in the destructor keeps
    // one test's address from being used by the next.
    MailChimpCore::uri.clear();
  }
  ~NewsletterTest() override { MailChimpCore::uri.clear(); }

  // The parents' area with its form shown and an address typed.
  void OpenForm(const std::string& address) {
    ASSERT_TRUE(run.world().LoadScene("ParentalControlScreen"));
    run.Step(2);
    engine::SceneObject::Find("SubscribePanel");
    handler = FindHandler();
    ASSERT_NE(handler, nullptr);
    // The handler's parent is switched on by hand, without the taps a parent would make.
    // FindHandler passes true so that it can find the handler while this parent is still inactive.
    handler->sceneObject().transform().parent()->sceneObject().SetActive(true);
    handler->email->SetText(address);
  }
  static NewsletterButtonHandler* FindHandler() {
    for (auto* root : engine::SceneObject::Find("ParentalCanvas")->GetComponentsInChildren<NewsletterButtonHandler>(true))
      return root;
    return nullptr;
  }
  // Taps Subscribe and waits for the reply (real time: the stand-in answers on its thread).
  void Subscribe() {
    // A click made while a request is pending is ignored, so this helper can also be called after
    // a first click, just to wait for that one's reply.
    handler->OnButtonClick();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (handler->pending() && std::chrono::steady_clock::now() < deadline) {
      run.Step();
      // Stepping frames alone may pass no real time, and the server needs some to answer. The
      // short sleep gives it that, and the deadline above turns a lost reply into a failed
      // assertion instead of an endless loop.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(handler->pending()) << "no reply came";
  }
  std::string Status() const { return handler->statusMsg->text; }
  engine::Color StatusColor() const { return handler->statusMsg->color; }
  bool GearShown() const { return handler->loadingGear->activeSelf(); }

  NewsletterFakeServer fake;
  test_support::EnvGuard keyGuard, listGuard, uriGuard;
  AppRun run;
  NewsletterButtonHandler* handler = nullptr;
};

std::string L(const std::string& key) {
  return Tollivar::Localization::GetLocalizedString(key);
}

TEST_F(NewsletterTest, SubscribePostsExactlyTheFormFieldsWithTheKeyBeforeItsDash) {
  // Capturing starts before the scene loads, so the secrecy check below covers the lines logged on
  // opening the form as well as those of the request.
  engine::LogCapture log;
  OpenForm(kAddress);
  Subscribe();
  const auto requests = fake.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/1.3/");
  EXPECT_EQ(r.query, (std::multimap<std::string, std::string>{{"method", "listSubscribe"},
                                                               {"output", "xml"}}));

  // The key's suffix becomes the first label of the host: "-us7" gives "us7.localhost" followed by
  // the server's port.
  EXPECT_EQ(r.host, "us7.localhost:" + std::to_string(fake.port()));
  EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(r.authorization, "");
  EXPECT_EQ(r.userAgent, "");
  using Fields = std::multimap<std::string, std::string>;
  // Comparing whole multimaps makes an extra, missing or repeated field fail, not just a wrong
  // value.
  EXPECT_EQ(r.fields, (Fields{
                          {"apikey", kKey},
                          {"email_address", kAddress},
                          {"id", kListId},
                          {"merge_vars[FNAME]", "WP-" + Tollivar::PhoneInterop::GetDeviceUniqueId()},
                          {"merge_vars[LNAME]", engine::Device::OperatingSystem()}}));
  // The decoded fields can't show how the address was escaped, so the raw body is searched: "+"
  // must be %2B and "@" must be %40.
  EXPECT_NE(r.body.find("email_address=parent%2Bnews%40example.org"), std::string::npos);
  // Success: the field is reset, the status is blue, the event sent.
  EXPECT_EQ(handler->email->text(), "E-MAIL");
  EXPECT_EQ(Status(), L("MailchimpSubscribeSuccess"));
  EXPECT_EQ(StatusColor(), NewsletterButtonHandler::kSuccessColor);
  EXPECT_FALSE(GearShown());
  const auto events = AppRun::Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "ControlPanel:NewsSubscription"), events.end());
  // Neither the key (whole or in part), the list id, the address nor the body is logged.
  for (const auto& line : log.Lines())
    for (const std::string& secret :
         {std::string(kKey), std::string(kListId), std::string(kAddress), r.body,
          std::string("parent%2Bnews"), Tollivar::PhoneInterop::GetDeviceUniqueId()})
      EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
  // This line shows that the capture did see the request being logged. Without it the checks for
  // absent secrets would also pass on an empty log.
  EXPECT_TRUE(log.Contains("To Request URL "));
}

TEST_F(NewsletterTest, EachAnswerShowsItsStatusAndHidesTheGear) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    std::string location;
    const char* key;
  };
  // Success needs both a good HTTP status and a good body: a success body under status 500 is
  // still an error. The "already subscribed" body is recognised under 500 too, so there the body's
  // code decides over the status.
  const std::vector<Case> cases = {
      {"already subscribed", 200, NewsletterFakeServer::kAlreadySubscribed, "", "MailchimpAlreadyRegistered"},
      {"another error", 200, NewsletterFakeServer::kInvalidKey, "", "MailchimpSubscribeError"},
      {"a code that is no number", 200, "<MCAPI><error>x</error><code>abc</code></MCAPI>", "", "MailchimpSubscribeError"},
      {"server error, success body", 500, NewsletterFakeServer::kSuccess, "", "MailchimpSubscribeError"},
      {"server error with 214", 500, NewsletterFakeServer::kAlreadySubscribed, "", "MailchimpAlreadyRegistered"},
      {"empty body", 200, "", "", "MailchimpSubscribeError"},
      {"not XML", 200, "<html", "", "MailchimpSubscribeError"},
      {"a redirect, not followed", 307, "", "http://127.0.0.1:1/elsewhere", "MailchimpSubscribeError"},
  };
  OpenForm(kAddress);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Neighbouring rows often expect the same text, and the form stays open between them. The
    // request count proves that the status comes from a new request and isn't left over from the
    // row before.
    const size_t before = fake.Requests().size();
    fake.Answer({c.status, c.body, c.location});
    handler->email->SetText(kAddress);
    Subscribe();
    EXPECT_EQ(fake.Requests().size(), before + 1);
    EXPECT_EQ(Status(), L(c.key));
    EXPECT_EQ(StatusColor(), NewsletterButtonHandler::kErrorColor);
    EXPECT_FALSE(GearShown());
    EXPECT_EQ(handler->email->text(), kAddress);
  }
}

TEST_F(NewsletterTest, ARefusedConnectionIsAnErrorAndAPendingRequestTakesNoSecondTap) {
  // A port nothing listens on.
  std::string closed;
  {
    // The inner server lives only for this block. Its address is kept as a string, and the port is
    // closed by the time the form uses it.
    NewsletterFakeServer gone;
    closed = gone.UriTemplate();
  }
  setenv("ZIBBO_NEWSLETTER_URI", closed.c_str(), 1);
  OpenForm(kAddress);
  handler->OnButtonClick();
  EXPECT_TRUE(GearShown());
  handler->OnButtonClick();  // ignored: one request at a time
  // The click inside this call is the third one and falls on the same pending request, as no frame
  // has run since the first. What remains is the wait for the refusal.
  Subscribe();
  EXPECT_EQ(Status(), L("MailchimpSubscribeError"));
  EXPECT_FALSE(GearShown());
  EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(NewsletterTest, AnInvalidAddressSendsNothing) {
  OpenForm("not an address");
  handler->OnButtonClick();
  // Checked straight after the click with no frame between: the address is refused before a
  // request starts. The frames stepped further down give a wrongly queued request time to show up.
  EXPECT_FALSE(handler->pending());
  EXPECT_EQ(Status(), L("EnterValidEmail"));
  EXPECT_EQ(StatusColor(), NewsletterButtonHandler::kErrorColor);
  run.Step(5);
  EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(NewsletterTest, AKeyWithoutDashOrAnUnsafeAddressSendsNothing) {
  struct Case {
    const char* what;
    std::string key, uri, warning;
  };
  // The suffix is put into the host, so it could redirect the request. With "evil.org#" in the
  // place of "us7", evil.org would become the host and the rest of the address a mere fragment.
  const std::vector<Case> cases = {
      {"no dash", kKey, fake.UriTemplate(), MailChimpCore::kNoKeyMessage},
      {"plain http to a host that is not loopback", std::string(kKey) + "-us7",
       "http://<dc>.example.org/1.3/?output=xml&method=", "not a safe"},
      {"a code that would change the host", std::string(kKey) + "-evil.org#", fake.UriTemplate(),
       "not a safe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("ZIBBO_NEWSLETTER_API_KEY", c.key.c_str(), 1);
    setenv("ZIBBO_NEWSLETTER_URI", c.uri.c_str(), 1);
    // All rows share one fixture, so the address kept from the previous row has to be dropped for
    // the new variables to count.
    MailChimpCore::uri.clear();
    engine::LogCapture log;
    OpenForm(kAddress);
    Subscribe();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.warning));
    EXPECT_EQ(Status(), L("MailchimpSubscribeError"));
  }
  EXPECT_TRUE(fake.Requests().empty());
}

TEST(EmailAddress, TheFormsPatternDecides) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"anna@example.org", true},
      {"a.b-c_d@mail.example.co", true},
      {"x@[192.168.0.1]", true},
      {"\"quoted local\"@example.org", true},
      {"j\xC3\xBCrgen@example.de", true},    // a letter of another script inside the local part
      {"ab@exa\xC3\xB1o.com", true},          // and in a domain label
      {"ab\xE2\x80\xBF" "c@example.org", true},  // connector punctuation is a word character
      {"a@b.org", false},                     // a one-letter domain label
      {"a..b@example.org", false},            // two dots in a row
      {"ab.@example.org", false},             // the local part ends in a dot
      {"ab-@example.org", false},             // or in a hyphen
      {"ab@example.museumx", false},          // a final part of seven letters
      {"", false},
      {"ab@example", false},
      {"\xC3\xBC" "b@example.org", false},     // the first character must be an ASCII letter or digit
      {"ab\xC2\xB2" "c@example.org", false},   // a superscript digit is no word character
      {"ab@example.org\n", true},             // "$" also matches before a final line break
      {"ab@example.org\nx", false},
      {std::string(250, 'a') + "@example.org", false},  // longer than 254
      {"\xff\xfe@example.org", false},        // not UTF-8
  };
  for (const auto& [address, valid] : cases)
    EXPECT_EQ(parental::IsMailValid(address), valid) << address;
}

}  // namespace
