// MailChimpUI: a self-contained newsletter sign-up form drawn with the immediate-mode GUI:
// first name, last name and e-mail address, a "Sign Up!" button, and a short alert for
// each outcome. It sends through MailChimpCore with its own settings (filled from the
// newsletter settings of the environment when the scene leaves them empty), and puts the
// client's own settings back once the request has left.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/time/routine.h"

namespace pugi {
class xml_document;
}

class MailChimpUI : public engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  std::string apiKey;
  std::string listId;
  std::string dataCenter;
  std::string groupingsName;
  std::string groupValue;
  std::string loadLevelOnSuccess;
  std::string formTitle = "Register to Receive Updates";
  bool isDrawn = true;
  bool isShowingAlert = false;
  std::map<std::string, std::string> options;
  std::string alertMessage;

  static constexpr float kAlertSeconds = 3.0f;
  static constexpr const char* kSitTight = "Sit Tight";
  static constexpr const char* kIncomplete =
      "There seems to be a problem with some of the values you entered, did you fill out the "
      "whole form?";
  static constexpr const char* kAlreadyRegistered =
      "According to our records, you're already registered. Also, You Rock!";
  static constexpr const char* kFailed =
      "There was a problem with your submission, try again later.";
  static constexpr const char* kSuccess =
      "You are awesome (and good looking.) We'll be in touch.";

  MailChimpUI();
  void Awake() override;
  void Update() override;

  // All three values typed, the address holding "@" after its first character.
  bool Validate();
  // One row of the form: a label and a one-line field editing options[name].
  void Field(const std::string& label, const std::string& name);
  // Shows the message in place of the form for a few seconds, then the form again and cb.
  engine::Routine Alert(std::string message, Callback cb);

  // The "Sign Up!" action.
  void SignUp();
  // True while this form's subscription waits for its reply.
  bool pending() const { return pending_; }

 private:
  void EnsureOptions();
  void ShowAlert(const std::string& message, Callback cb = nullptr);
  void OnReply(const pugi::xml_document* document);
  float rowY_ = 0;
  float rowHeight_ = 0;
  bool pending_ = false;
  engine::RoutineHandle alert_;
};
