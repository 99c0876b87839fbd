#include "parental/newsletter_button_handler.h"

#include <charconv>
#include <pugixml.hpp>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "frame/localization/analytics_helper.h"
#include "frame/localization/localization.h"
#include "frame/plugin/phone_interop.h"
#include "frame/plugin/xaml_text_box_overlay.h"
#include "parental/email_address.h"
#include "parental/mail_chimp_core.h"
#include "toolkit/widgets/ui_label.h"

void NewsletterButtonHandler::OnStartCore() {
  UIButtonHandlerBase::OnStartCore();
  if (loadingGear) loadingGear->SetActive(false);
  MailChimpCore::Instance();
}

bool NewsletterButtonHandler::IsMailValid(const std::string& emailaddress) {
  return parental::IsMailValid(emailaddress);
}

void NewsletterButtonHandler::Show(const std::string& key, const engine::Color& color) {
  if (!statusMsg) return;
  statusMsg->color = color;
  statusMsg->text = Tollivar::Localization::GetLocalizedString(key);
}

void NewsletterButtonHandler::OnButtonClick() {
  if (pending_) return;  // one subscription at a time
  const std::string address = email ? email->text() : std::string();
  if (!IsMailValid(address)) {
    Show("EnterValidEmail", kErrorColor);
    return;
  }
  if (loadingGear) loadingGear->SetActive(true);
  pending_ = true;
  try {
    MailChimpCore::Instance()->Subscribe(
        "WP-" + Tollivar::PhoneInterop::GetDeviceUniqueId(), engine::Device::OperatingSystem(),
        address, [self = engine::Ref<NewsletterButtonHandler>(this)](const pugi::xml_document* d) {
          if (self) self->callback(d);
        });
  } catch (const std::exception&) {
    // The request never started: no reply will come to hide the gear.
    pending_ = false;
    if (loadingGear) loadingGear->SetActive(false);
    Show("MailchimpSubscribeError", kErrorColor);
  }
}

void NewsletterButtonHandler::callback(const pugi::xml_document* document) {
  pending_ = false;
  if (loadingGear) loadingGear->SetActive(false);
  const MailChimpCore* client = MailChimpCore::Instance();
  if (client->isErrored) {
    std::string key = "MailchimpSubscribeError";
    if (document)
      if (pugi::xml_node code = document->find_node(
              [](pugi::xml_node n) { return std::string(n.name()) == "code"; })) {
        const std::string text = code.text().get();
        int value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc() && end == text.data() + text.size() && value == 214)
          key = "MailchimpAlreadyRegistered";
      }
    Show(key, kErrorColor);
    return;
  }
  if (email) email->SetText("E-MAIL");
  Show("MailchimpSubscribeSuccess", kSuccessColor);
  AnalyticsHelper::RegisterDesignEvent({"ControlPanel", "NewsSubscription"});
}

void NewsletterEmailButtonHandler::OnStartCore() {
  UIButtonHandlerBase::OnStartCore();
  Tollivar::XamlTextBoxOverlay::EmailTextChangedHandler =
      [self = engine::Ref<NewsletterEmailButtonHandler>(this)](const std::string& text) {
        if (self && self->email) self->email->SetText(text);
      };
  Tollivar::XamlTextBoxOverlay::EmailTextEditEnded = [] {};
}

void NewsletterEmailButtonHandler::OnDestroyCore() {
  UIButtonHandlerBase::OnDestroyCore();
  Tollivar::XamlTextBoxOverlay::EmailTextChangedHandler = nullptr;
  Tollivar::XamlTextBoxOverlay::EmailTextEditEnded = nullptr;
}

void NewsletterEmailButtonHandler::OnButtonClick() {
  Tollivar::XamlTextBoxOverlay::SetEmailText(email ? email->text() : std::string());
  Tollivar::XamlTextBoxOverlay::StartEmailEdit();
}
