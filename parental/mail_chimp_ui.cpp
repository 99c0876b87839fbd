#include "parental/mail_chimp_ui.h"

#include <charconv>
#include <cstdlib>
#include <pugixml.hpp>

#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"
#include "engine/imgui/gui.h"
#include "engine/platform/screen.h"
#include "frame/localization/localization.h"
#include "parental/email_address.h"
#include "parental/mail_chimp_core.h"

namespace {

constexpr const char* kFirstName = "FNAME";
constexpr const char* kLastName = "LNAME";
constexpr const char* kEmail = "email_address";

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool CodeIs214(const pugi::xml_document* document) {
  if (!document) return false;
  const pugi::xml_node code =
      document->find_node([](pugi::xml_node n) { return std::string(n.name()) == "code"; });
  if (!code) return false;
  const std::string text = code.text().get();
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value == 214;
}

}  // namespace

MailChimpUI::MailChimpUI() { EnsureOptions(); }

void MailChimpUI::EnsureOptions() {
  for (const char* key : {kFirstName, kLastName, kEmail}) options.try_emplace(key);
}

void MailChimpUI::Awake() {
  // The settings stay out of the scene files: empty ones come from the environment.
  if (apiKey.empty()) {
    const std::string whole = Env("ZIBBO_NEWSLETTER_API_KEY");
    const auto dash = whole.find('-');
    apiKey = whole.substr(0, dash);
    if (dataCenter.empty() && dash != std::string::npos && dash > 0) {
      const auto next = whole.find('-', dash + 1);
      dataCenter = whole.substr(dash + 1, next == std::string::npos ? std::string::npos
                                                                    : next - dash - 1);
    }
  }
  if (listId.empty()) listId = Env("ZIBBO_NEWSLETTER_LIST_ID");
  if (groupingsName.empty()) groupingsName = Env("ZIBBO_NEWSLETTER_GROUPING_NAME");
  if (groupValue.empty()) groupValue = Env("ZIBBO_NEWSLETTER_GROUP_VALUE");
}

bool MailChimpUI::Validate() {
  for (const char* key : {kFirstName, kLastName, kEmail})
    if (!options.count(key)) return false;
  const std::string& email = options[kEmail];
  const auto at = email.find('@', 1);
  return !email.empty() && at != std::string::npos && !options[kFirstName].empty() &&
         !options[kLastName].empty();
}

void MailChimpUI::Field(const std::string& label, const std::string& name) {
  using engine::gui::Gui;
  const float width = static_cast<float>(engine::Screen::width());
  const float left = width * 0.25f + 10;
  const float labelWidth = width * 0.2f;
  const float formRight = width * 0.75f - 10;
  Gui::Label({left, rowY_, labelWidth, rowHeight_}, label);
  options[name] = Gui::TextField({left + labelWidth, rowY_, formRight - left - labelWidth, rowHeight_},
                                 options[name], name);
}

void MailChimpUI::Update() {
  using engine::gui::Gui;
  EnsureOptions();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (isDrawn) {
    const engine::gui::GuiRect area{w * 0.25f, h * 0.25f, w * 0.5f, h * 0.25f};
    constexpr float kPad = 8, kGap = 6;
    constexpr int kRows = 5;  // title, three fields, the button
    rowHeight_ = (area.height - 2 * kPad - (kRows - 1) * kGap) / kRows;
    Gui::SetFontSize(static_cast<int>(rowHeight_ * 0.6f));
    Gui::Box(area);
    rowY_ = area.y + kPad;
    Gui::Box({area.x + kPad, rowY_, area.width - 2 * kPad, rowHeight_}, formTitle);
    rowY_ += rowHeight_ + kGap;
    Field("First Name", kFirstName);
    rowY_ += rowHeight_ + kGap;
    Field("Last Name", kLastName);
    rowY_ += rowHeight_ + kGap;
    Field("Email", kEmail);
    rowY_ += rowHeight_ + kGap;
    const float buttonWidth = area.width * 0.35f;
    if (Gui::Button({area.x + (area.width - buttonWidth) / 2, rowY_, buttonWidth, rowHeight_},
                    "Sign Up!"))
      SignUp();
  }
  if (isShowingAlert) {
    const engine::gui::GuiRect area{w * 0.3f, h * 0.2f, w * 0.4f, h * 0.2f};
    Gui::SetFontSize(static_cast<int>(h * 0.025f));
    Gui::Box(area, alertMessage);
  }
}

void MailChimpUI::ShowAlert(const std::string& message, Callback cb) {
  // A newer alert replaces the one still showing (its timer would bring the form back early).
  StopRoutine(alert_);
  alert_ = StartRoutine(Alert(message, std::move(cb)));
}

engine::Routine MailChimpUI::Alert(std::string message, Callback cb) {
  alertMessage = message;
  isDrawn = false;
  isShowingAlert = true;
  co_await engine::Seconds(kAlertSeconds);
  isDrawn = true;
  isShowingAlert = false;
  alertMessage.clear();
  if (cb) cb();
}

void MailChimpUI::SignUp() {
  if (pending_) return;  // one subscription at a time
  if (!Validate()) {
    ShowAlert(kIncomplete);
    return;
  }
  if (!parental::IsMailValid(options[kEmail])) {
    ShowAlert(Tollivar::Localization::GetLocalizedString("EnterValidEmail"));
    return;
  }
  ShowAlert(kSitTight);
  MailChimpCore* client = MailChimpCore::Instance();
  // The request reads the settings as it starts; the client's own come back right after.
  const std::string savedKey = client->apiKey, savedList = client->listId,
                    savedCentre = client->dataCenter, savedValue = client->groupValue,
                    savedGrouping = client->groupingsName;
  client->apiKey = apiKey;
  client->listId = listId;
  client->dataCenter = dataCenter;
  client->groupValue = groupValue;
  client->groupingsName = groupingsName;
  pending_ = true;
  client->Subscribe(options[kFirstName], options[kLastName], options[kEmail],
                    [self = engine::Ref<MailChimpUI>(this)](const pugi::xml_document* d) {
                      if (MailChimpUI* form = self.get()) form->OnReply(d);
                    });
  client->apiKey = savedKey;
  client->listId = savedList;
  client->dataCenter = savedCentre;
  client->groupValue = savedValue;
  client->groupingsName = savedGrouping;
}

void MailChimpUI::OnReply(const pugi::xml_document* document) {
  pending_ = false;
  if (MailChimpCore::Instance()->isErrored) {
    ShowAlert(CodeIs214(document) ? kAlreadyRegistered : kFailed);
    return;
  }
  isDrawn = false;
  ShowAlert(kSuccess, [self = engine::Ref<MailChimpUI>(this)] {
    MailChimpUI* form = self.get();
    if (!form) return;
    if (!form->loadLevelOnSuccess.empty())
      engine::SceneManager::LoadScene(form->loadLevelOnSuccess);
    else
      form->isDrawn = false;  // signed up: the form stays away
  });
}
