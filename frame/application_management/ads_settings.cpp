/*
 * Reads the ads consent from the preferences at start-up and asks for it only when the answer is
 * UNKNOWN. A known answer is set again and the chain goes on at once. Otherwise the callback
 * travels into the canvas, and a button click stores the choice and hides the canvas, which runs
 * the callback.
 */
#include "frame/application_management/ads_settings.h"

#include "engine/storage/prefs.h"
#include "frame/application_management/startup_checks.h"

namespace BrasswickStudios::ApplicationManagement {

void AdsSettings::ExecuteStartupAction(std::function<void()> callback) {
  engine::Log::Info("Check Ads Consent Status");
  const ConsentStatus status = CheckValidExistingAdsConsent();
  if (status == ConsentStatus::UNKNOWN) {
    ShowAdsConsentCanvas(std::move(callback));
    return;
  }
  SetAdsConsent(status);
  callback();
}

AdsSettings::ConsentStatus AdsSettings::CheckValidExistingAdsConsent() {
  const int stored = engine::Prefs::GetInt(consentStatusDataKey, -1);
  // Minus one marks an absent key, so it cannot serve as a consent number. A stored 2 also comes
  // out as UNKNOWN, and the question is asked again.
  if (stored == -1) return ConsentStatus::UNKNOWN;
  return static_cast<ConsentStatus>(stored);
}

void AdsSettings::SetAdsConsent(ConsentStatus consentStatus) {
  SetAdsConsent(static_cast<int>(consentStatus));
}

void AdsSettings::SetAdsConsent(int consentStatusIndex) {
  engine::Prefs::SetInt(consentStatusDataKey, consentStatusIndex);
  engine::Log::Warning("Set here the ads consent status " + std::to_string(consentStatusIndex) +
                       " in the ads package (no ads package in this build)");
}

void AdsSettings::ShowAdsConsentCanvas(std::function<void()> onCloseEvent) {
  EnvironmentSettings* environment = StartupChecks::Environment("show AdsConsentCanvas");
  if (!environment) return;
  // The method is static, so the prefab comes from the current environment's record and not from
  // the step that was running.
  AdsSettings* settings = environment->GetCustomSettings<AdsSettings>();
  if (!settings) {
    engine::Log::Error(
        "Impossible to show AdsConsentCanvas: current environment does not contain an "
        "AdsSettings");
    return;
  }
  if (!settings->adsConsentCanvasPrefab) {
    engine::Log::Error(
        "Impossible to show AdsConsentCanvas: AdsConsentCanvasPrefab in the AdsSettings is null");
    return;
  }
  auto* canvas = StartupChecks::InstantiateWith<AdsConsentCanvas>(settings->adsConsentCanvasPrefab);
  if (!canvas) {
    engine::Log::Error(
        "Impossible to show AdsConsentCanvas: AdsConsentCanvasPrefab does not contain an "
        "AdsConsentCanvas component");
    return;
  }
  engine::Log::Info("Show AdsConsentCanvas");
  canvas->Show(std::move(onCloseEvent));
}

void AdsConsentCanvas::OnButtonClick(int consentStatusIndex) {
  // Stored before Hide, because Hide runs the close callback and with it the next start-up step,
  // which can then already read the choice.
  AdsSettings::SetAdsConsent(consentStatusIndex);
  Hide();
}

}  // namespace BrasswickStudios::ApplicationManagement
