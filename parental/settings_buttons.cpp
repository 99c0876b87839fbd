/*
 * Carries out the taps of the settings section: progress reset, push notifications, language,
 * links, mail and rating. The push button and the push toggle share the stored
 * "PushNotificationsEnabled" value and both go through SwitchPush. Questions are asked through
 * panels whose callbacks finish the work, so nothing is reset or rated before the answer.
 */
#include "parental/settings_buttons.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/device.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "frame/audio/audio_extensions.h"
#include "frame/localization/analytics_helper.h"
#include "frame/localization/localization.h"
#include "frame/plugin/phone_interop.h"
#include "frame/plugin/push_notification_plugin.h"
#include "frame/profiles/profile_manager.h"
#include "parental/confirmation_panels.h"
#include "parental/parental_control_screen_manager.h"

void ResetProgressButtonHandler::OnButtonClick() {
  ResetProgressPanelLogic* panel = resetProgressPanel.get();
  if (!panel) return;
  panel->OpenPanel([self = engine::Ref<ResetProgressButtonHandler>(this)](bool reset) {
    if (self) self->OnAnswer(reset);
  });
}

// The screen's profile is the one being reset, and it may differ from the store's selected one.
void ResetProgressButtonHandler::OnAnswer(bool reset) {
  if (!reset) {
    AnalyticsHelper::RegisterDesignEvent({"ResetProgress", "No"});
    return;
  }
  AnalyticsHelper::RegisterDesignEvent({"ResetProgress", "Yes"});
  ParentalControlScreenManagerV2* screen = parentalControlScreenManager.get();
  ProfileInfo* p = screen ? screen->SelectedProfile() : nullptr;
  if (!p) return;
  ProfileManager* store = Singleton<ProfileManager>::Instance();
  p->PlayedGames.clear();
  // A profile other than the selected one also goes back to not created. The selected one stays
  // active, because the child is still using it.
  if (p != store->GetSelectedProfile()) p->IsActive = false;
  store->Save();
  // Comes after the clearing, so the chart is redrawn from the emptied data.
  screen->UpdateRadarChart();
  AnalyticsHelper::RegisterDesignEvent({"Profile", "Reset"});
}

namespace {

void SwitchPush(bool enable) {
  auto plugin = Tollivar::PushNotificationPlugin::Instance();
  if (enable)
    plugin->EnablePushNotifications();
  else
    plugin->DisablePushNotifications();
  AnalyticsHelper::RegisterDesignEvent(
      {"PushNotification", enable ? "Activate" : "Deactivate", "ControlPanel"});
}

}  // namespace

void PushNotificationButtonHandler::OnStartCore() {
  UIButtonHandlerBase::OnStartCore();
  for (auto* r : GetComponentsInChildren<engine::SpriteRenderer>(true))
    if (r->sceneObject().name == "check") {
      check = engine::Ref<engine::SpriteRenderer>(r);
      break;
    }
  // A missing value counts as off, so the check mark starts hidden.
  if (check) check->sceneObject().SetActive(engine::Prefs::GetInt("PushNotificationsEnabled", 0) == 1);
}

// Flips the stored value: 0 becomes 1 and enables, 1 becomes 0 and disables. With nothing stored
// the tap enables, which fits the hidden check mark.
void PushNotificationButtonHandler::OnButtonClick() {
  bool enable = true;
  int value = 1;
  if (engine::Prefs::HasKey("PushNotificationsEnabled")) {
    const int stored = engine::Prefs::GetInt("PushNotificationsEnabled");
    value = 1 - stored;
    enable = stored == 0;
  }
  engine::Prefs::SetInt("PushNotificationsEnabled", value);
  SwitchPush(enable);
  if (check) check->sceneObject().SetActive(enable);
}

void PushNotificationCheckHandler::Awake() {
  engine::ui::Toggle* toggle = sceneObject().GetComponent<engine::ui::Toggle>();
  check = engine::Ref<engine::ui::Toggle>(toggle);
  if (!toggle) return;
  // Set without notifying and before the handler is added, so showing the stored state plays no
  // sound and sends no event.
  toggle->SetIsOnWithoutNotify(engine::Prefs::GetInt("PushNotificationsEnabled", 0) == 1);
  toggle->onValueChanged.Add(*this, [this](bool on) {
    AudioExtensions::PlaySound(static_cast<engine::Component*>(check.get()), false);
    engine::Prefs::SetInt("PushNotificationsEnabled", on ? 1 : 0);
    SwitchPush(on);
  });
}

// The match is exact, case and region included: ".ko-KR" is known, ".ko" is not.
bool LanguagePanel::IsKnownSuffix(const std::string& suffix) {
  static const char* kSuffixes[] = {".de", ".en", ".es", ".fr", ".hu", ".it",
                                    ".ja", ".ko-KR", ".pt", ".ru", ".vi-VN"};
  return std::any_of(std::begin(kSuffixes), std::end(kSuffixes),
                     [&](const char* s) { return suffix == s; });
}

// The caption itself selects the language: "de" becomes ".de", and "Unspecified" falls back to
// ".en". A button without text gives ".", which is refused with a warning and leaves the language
// alone.
void LanguagePanel::OnLanguageButton(const std::string& text) {
  engine::Log::Info("Clicked:" + text);
  const std::string suffix = text == "Unspecified" ? ".en" : "." + text;
  if (!IsKnownSuffix(suffix)) {
    engine::Log::Warning("LanguagePanel: no language file for the button " + text);
    return;
  }
  Tollivar::Localization::ForceLocalization(suffix);
}

void LanguagePanel::Awake() {
  // Emptied first so that the list holds only the buttons found in this pass.
  buttons.clear();
  for (engine::ui::Button* b : GetComponentsInChildren<engine::ui::Button>(true)) {
    buttons.emplace_back(b);
    // The caption is read at the tap and not here, so a text changed later still counts.
    b->onClick.Add(*this, [b] {
      auto* text = b->GetComponentInChildren<engine::ui::Text>(true);
      OnLanguageButton(text ? text->text : std::string());
    });
  }
}

// The button hides its own object at start and can be tapped only after other code shows it. The
// mail and rating buttons do the same.
void OpenLinkButtonHandler::OnStartCore() {
  UIButtonHandlerBase::OnStartCore();
  sceneObject().SetActive(false);
}

void OpenLinkButtonHandler::OnButtonClick() {
  Tollivar::PhoneInterop::OpenLink(url);
}

void SendMailButtonHandler::OnStartCore() {
  UIButtonHandlerBase::OnStartCore();
  sceneObject().SetActive(false);
}

void SendMailButtonHandler::OnButtonClick() {
  engine::Device::OpenURL("mailto:" + contactAddress);
}

void RateUsButtonHandler::OnStartCore() {
  UIButtonHandlerBase::OnStartCore();
  sceneObject().SetActive(false);
}

void RateUsButtonHandler::OnButtonClick() {
  RateUsPanelLogic* panel = rateUsPanel.get();
  if (!panel) return;
  AnalyticsHelper::RegisterDesignEvent({"RatePopup", "Open"});
  // Captures nothing, so the answer is handled even if this button has gone by then.
  panel->OpenPanel([](bool liked) {
    if (liked) {
      AnalyticsHelper::RegisterDesignEvent({"RatePopup", "Like"});
      Tollivar::PhoneInterop::OpenRateAppScreen();
      // Stored only after a "like"; a "dislike" leaves the flag untouched.
      engine::Prefs::SetInt("IsReviewed", 1);
    } else {
      AnalyticsHelper::RegisterDesignEvent({"RatePopup", "Dislike"});
    }
  });
}
