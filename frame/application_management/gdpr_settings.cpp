/*
 * Decides at start-up whether the stored consent date covers the configured version date, and
 * shows the consent canvas if it does not. The step's callback either runs at once or travels on
 * to the canvas. Agreeing writes the version date to the prefs and then hides the canvas. The
 * operations that need settings look the record up anew on each call and return early when the
 * lookup has logged a failure.
 */
#include "frame/application_management/gdpr_settings.h"

#include <algorithm>

#include "engine/platform/device.h"
#include "engine/storage/prefs.h"
#include "frame/application_management/startup_checks.h"

namespace BrasswickStudios::ApplicationManagement {

namespace {

GDPRSettings* Record(const std::string& action, const std::string& lacks) {
  EnvironmentSettings* environment = StartupChecks::Environment(action);
  // The environment lookup has already logged its own error, so returning here keeps it to one
  // message per failure.
  if (!environment) return nullptr;
  GDPRSettings* settings = environment->GetCustomSettings<GDPRSettings>();
  if (!settings)
    engine::Log::Error("Impossible to " + lacks +
                       ": current environment does not contain a GDPRSettings");
  return settings;
}

// The member pointer selects one of the record's URL sets, so the three public openers share one
// lookup and one language choice.
void OpenLink(const std::string& kind, GDPRSettings::MultilanguageUrls GDPRSettings::*urls) {
  GDPRSettings* settings = Record("open " + kind + " url", "open " + kind + " url");
  if (!settings) return;
  GDPRSettings::OpenUrl((settings->*urls).GetLanguageUrl(GDPRSettings::currentLanguage));
}

}  // namespace

std::string GDPRSettings::MultilanguageUrls::GetLanguageUrl(const std::string& language) const {
  if (language.empty()) return DefaultUrl;
  // A matching entry wins even if its Url is empty; DefaultUrl is not tried then, and OpenUrl
  // reports the empty address. The comparison is case-sensitive, so "EN" does not find "en".
  for (const MultilanguageUrl& entry : LanguageUrls)
    if (entry.Language == language) return entry.Url;
  return DefaultUrl;
}

std::string GDPRSettings::VersionDateString() const {
  return DateTimeText::FormatDayMonthYear(day, month, year);
}

// Goes through the same text that SetGDPRAcceptance stores, so both sides of the consent
// comparison are parsed by the same rule.
DateTimeText::CivilDate GDPRSettings::VersionDate() const {
  return GetVersionDateTime(VersionDateString());
}

DateTimeText::CivilDate GDPRSettings::GetVersionDateTime(const std::string& text) {
  return DateTimeText::ParseDayMonthYear(text).value_or(DateTimeText::CivilDate{});
}

void GDPRSettings::ExecuteStartupAction(std::function<void()> callback) {
  engine::Log::Info("Check GDPR Acceptance");
  if (CheckValidExistingGDPRAcceptance()) {
    callback();
    return;
  }
  // If the canvas cannot be shown, the callback is dropped uncalled, and the start-up chain stops
  // here instead of going on without consent.
  ShowGDPRCanvas(std::move(callback));
}

bool GDPRSettings::CheckValidExistingGDPRAcceptance() {
  GDPRSettings* settings =
      Record("check valid existing GDPR acceptance", "check valid existing GDPR acceptance");
  if (!settings) return false;
  // Must come before the comparison: an impossible date such as 31/2 would turn into the minimum
  // date, and then any stored text, even one that does not parse, would count as consent.
  if (!DateTimeText::IsValidDate(settings->day, settings->month, settings->year)) {
    engine::Log::Error(
        "Impossible to check valid existing GDPR acceptance: the GDPRSettings version date is "
        "not a valid date");
    return false;
  }
  // Consent given for version 25/05/2018 passes while that version is configured. Once the version
  // is raised to 01/06/2018, the stored date is earlier and the canvas is shown again.
  const DateTimeText::CivilDate stored = GetVersionDateTime(engine::Prefs::GetString(gdprKey, ""));
  return stored >= settings->VersionDate();
}

void GDPRSettings::ShowGDPRCanvas(std::function<void()> onCloseEvent) {
  GDPRSettings* settings = Record("show GDPRCanvas", "show GDPRCanvas");
  if (!settings) return;
  if (!settings->gdprCanvasPrefab) {
    engine::Log::Error(
        "Impossible to show GDPRCanvas: GDPRCanvasPrefab in the GDPRSettings is null");
    return;
  }
  GDPRCanvas* canvas = StartupChecks::InstantiateWith<GDPRCanvas>(settings->gdprCanvasPrefab);
  if (!canvas) {
    engine::Log::Error(
        "Impossible to show GDPRCanvas: GDPRCanvasPrefab does not contain a GDPRCanvas component");
    return;
  }
  engine::Log::Info("Show GDPRCanvas");
  canvas->Show(std::move(onCloseEvent));
}

void GDPRSettings::SetGDPRAcceptance() {
  GDPRSettings* settings = Record("set GDPR acceptance", "set GDPR acceptance");
  if (!settings) return;
  // Stores the version date that was agreed to, not the day of the click, because the later check
  // compares versions.
  engine::Prefs::SetString(gdprKey, settings->VersionDateString());
}

void GDPRSettings::OpenTermsAndConditionsUrl() {
  OpenLink("Terms and Contitions", &GDPRSettings::termsAndConditionsUrls);
}

void GDPRSettings::OpenPrivacyPolicyUrl() {
  OpenLink("Privacy Policy", &GDPRSettings::privacyPolicyUrls);
}

void GDPRSettings::OpenCookiePolicyUrl() {
  OpenLink("Cookie Policy", &GDPRSettings::cookiePolicyUrls);
}

void GDPRSettings::OpenUrl(const std::string& url) {
  std::string cleaned = url;
  std::erase_if(cleaned, [](char c) { return c == '\n' || c == '\r' || c == ' '; });
  // Tested after the stripping, so an address made only of blanks is also caught and never reaches
  // the device.
  if (cleaned.empty()) {
    engine::Log::Error("URL to open is empty");
    return;
  }
  engine::Log::Info("Open URL: " + cleaned);
  engine::Device::OpenURL(cleaned);
}

void GDPRCanvas::OnTermsAndConditionsButtonClick() {
  GDPRSettings::OpenTermsAndConditionsUrl();
}
void GDPRCanvas::OnPrivacyPolicyButtonClick() {
  GDPRSettings::OpenPrivacyPolicyUrl();
}
void GDPRCanvas::OnCookiePolicyButtonClick() {
  GDPRSettings::OpenCookiePolicyUrl();
}

void GDPRCanvas::OnAgreeButtonClick() {
  // Stored before hiding, so whatever the closing sets off already finds the consent in the prefs.
  GDPRSettings::SetGDPRAcceptance();
  Hide();
}

}  // namespace BrasswickStudios::ApplicationManagement
