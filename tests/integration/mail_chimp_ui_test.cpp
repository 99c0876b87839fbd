// The self-contained sign-up form of the newsletter demo scene, filled and submitted
// through its immediate-mode controls against the loopback stand-in of the service: what
// it sends, the alert of each outcome, and what never reaches the log.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_script.h"
#include "frame/localization/localization.h"
#include "parental/mail_chimp_core.h"
#include "parental/mail_chimp_ui.h"
#include "tests/integration/app_run.h"
#include "tests/support/env_guard.h"
#include "tests/support/newsletter_fake_server.h"

using app_test::AppRun;
using engine::InputScript;
using test_support::NewsletterFakeServer;

namespace {

// The fixture stands up a fake service, points the newsletter settings at it through three
// environment variables, and keeps a pointer to the form once the demo scene is open. Frames
// advance only when a test steps them, while replies come from another thread, so a submission
// runs in a fixed order: open, fill, tap, wait for the reply, then step past the alert. Tests that
// are not about typing write the form's options directly.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kListId = "a1b2c3d4e5";

class MailChimpUITest : public ::testing::Test {
 protected:
  MailChimpUITest()
      : keyGuard("ZIBBO_NEWSLETTER_API_KEY"),
        listGuard("ZIBBO_NEWSLETTER_LIST_ID"),
        uriGuard("ZIBBO_NEWSLETTER_URI") {
    // The app member is already constructed when this body runs, so these values reach only code
    // that reads them later, such as the scene loaded by Open.
    setenv("ZIBBO_NEWSLETTER_API_KEY", (std::string(kKey) + "-us7").c_str(), 1);
    setenv("ZIBBO_NEWSLETTER_LIST_ID", kListId, 1);
    setenv("ZIBBO_NEWSLETTER_URI", fake.UriTemplate().c_str(), 1);
    // This static outlives a fixture, so it is emptied to keep an address from an earlier test out
    // of this one.
    MailChimpCore::uri.clear();
  }

  void Open() {
    ASSERT_TRUE(run.world().LoadScene("NewsletterFormDemo"));
    run.Step(3);
    form = engine::SceneObject::Find("MailChimpUI")->GetComponent<MailChimpUI>();
    ASSERT_NE(form, nullptr);
  }
  // The tap comes first and gets frames of its own, so that the field is selected before the text
  // arrives. A failed ASSERT leaves only this helper, not the calling test.
  void Type(const std::string& field, const std::string& text) {
    ASSERT_TRUE(InputScript::TapAt(field)) << field;
    run.Step(3);
    InputScript::TypeText(text);
    run.Step(2);
  }
  void Fill(const std::string& first, const std::string& last, const std::string& address) {
    Type("FNAME", first);
    Type("LNAME", last);
    Type("email_address", address);
  }
  void TapSignUp() {
    ASSERT_TRUE(InputScript::TapAt("Sign Up!"));
    run.Step(4);
  }
  // Waits for the reply on real time: the stand-in answers on its own thread.
  void AwaitReply() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Each pass steps one frame, then sleeps 2 ms so the server's thread gets time. The deadline
    // turns a missing reply into a failure instead of an endless loop.
    while (form->pending() && std::chrono::steady_clock::now() < limit) {
      run.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(form->pending()) << "no reply came";
  }
  // Past the alert's few seconds.
  void PastAlert() { run.world().StepSeconds(MailChimpUI::kAlertSeconds + 0.5); }

  // Declared first, so its address is ready for the constructor body and it is destroyed last,
  // after the app that talks to it.
  NewsletterFakeServer fake;
  test_support::EnvGuard keyGuard, listGuard, uriGuard;
  AppRun run;
  MailChimpUI* form = nullptr;
};

TEST_F(MailChimpUITest, AValidFormSubscribesAndHidesTheForm) {
  engine::LogCapture log;
  Open();
  EXPECT_NE(engine::SceneObject::Find("Register to Receive Updates"), nullptr);
  Fill("Mia", "Rossi", "mia+news@example.org");
  // Holding the reply keeps the waiting alert on screen; otherwise the answer could land within
  // the four frames of TapSignUp. Release must come before AwaitReply, which would otherwise time
  // out.
  fake.Hold();
  TapSignUp();
  EXPECT_EQ(form->alertMessage, MailChimpUI::kSitTight);
  EXPECT_FALSE(form->isDrawn);
  fake.Release();
  AwaitReply();
  const auto requests = fake.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  // The "-us7" ending of the configured key becomes the first label of the host, and the apikey
  // field below carries the key without it.
  EXPECT_EQ(r.host, "us7.localhost:" + std::to_string(fake.port()));
  using Fields = std::multimap<std::string, std::string>;
  // Comparing the whole map also fails on an extra or repeated field.
  EXPECT_EQ(r.fields, (Fields{{"apikey", kKey},
                              {"email_address", "mia+news@example.org"},
                              {"id", kListId},
                              {"merge_vars[FNAME]", "Mia"},
                              {"merge_vars[LNAME]", "Rossi"}}));
  EXPECT_EQ(form->alertMessage, MailChimpUI::kSuccess);
  run.Step(2);
  EXPECT_NE(engine::SceneObject::Find(MailChimpUI::kSuccess), nullptr) << "the alert is drawn";
  PastAlert();
  EXPECT_FALSE(form->isShowingAlert);
  EXPECT_FALSE(form->isDrawn) << "signed up: the form stays hidden";
  EXPECT_EQ(engine::SceneObject::Find("Sign Up!"), nullptr);
  // The shared client keeps its own settings.
  EXPECT_EQ(MailChimpCore::Instance()->apiKey, kKey);
  // The address is looked for both as typed and percent-encoded, since a logged request body would
  // hold only the encoded form.
  for (const auto& line : log.Lines())
    for (const std::string& secret : {std::string(kKey), std::string(kListId),
                                      std::string("mia+news@example.org"), r.body,
                                      std::string("mia%2Bnews")})
      EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
}

TEST_F(MailChimpUITest, IncompleteFormsAndInvalidAddressesSendNothing) {
  Open();
  struct Case {
    const char* first;
    const char* last;
    const char* address;
    std::string alert;
  };
  const std::string invalid = Tollivar::Localization::GetLocalizedString("EnterValidEmail");
  // An empty text would also match an empty alert, so it is ruled out before serving as the
  // expected value.
  ASSERT_FALSE(invalid.empty());
  const std::vector<Case> cases = {
      {"", "", "", MailChimpUI::kIncomplete},
      {"Mia", "", "mia@example.org", MailChimpUI::kIncomplete},
      {"Mia", "Rossi", "@example.org", MailChimpUI::kIncomplete},
      {"Mia", "Rossi", "mia@example.c", invalid},
      {"Mia", "Rossi", "mia..r@example.org", invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // Assigning the whole map leaves nothing over from the previous case.
    form->options = {{"FNAME", c.first}, {"LNAME", c.last}, {"email_address", c.address}};
    TapSignUp();
    EXPECT_EQ(form->alertMessage, c.alert);
    EXPECT_FALSE(form->isDrawn);
    PastAlert();
    // The next case depends on this too: its tap needs the button drawn again.
    EXPECT_TRUE(form->isDrawn) << "the form comes back after the alert";
  }
  EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(MailChimpUITest, FailuresShowTheirAlertAndTheFormReturns) {
  Open();
  Fill("Mia", "Rossi", "mia@example.org");
  // Both refusals arrive with status 200, so the form has to tell them from a success by the body.
  fake.Answer({200, NewsletterFakeServer::kAlreadySubscribed, ""});
  TapSignUp();
  AwaitReply();
  EXPECT_EQ(form->alertMessage, MailChimpUI::kAlreadyRegistered);
  PastAlert();
  EXPECT_TRUE(form->isDrawn);

  fake.Answer({200, NewsletterFakeServer::kInvalidKey, ""});
  // Submitted again without refilling, so this also relies on the first refusal having kept the
  // values.
  TapSignUp();
  AwaitReply();
  EXPECT_EQ(form->alertMessage, MailChimpUI::kFailed);
  PastAlert();
  EXPECT_EQ(fake.Requests().size(), 2u);
  EXPECT_EQ(form->options["email_address"], "mia@example.org") << "the typed values stay";
}

TEST_F(MailChimpUITest, ASuccessLoadsTheNamedScene) {
  Open();
  // Set on the live component, so it has to follow Open.
  form->loadLevelOnSuccess = "GateDemo";
  form->options = {{"FNAME", "Mia"}, {"LNAME", "Rossi"}, {"email_address", "mia@example.org"}};
  TapSignUp();
  AwaitReply();
  PastAlert();
  run.Step(5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "GateDemo");
}

}  // namespace
