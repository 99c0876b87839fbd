// AdsSettings: the start-up step that asks for the ads consent once per installation, and
// AdsConsentCanvas, whose choice buttons each pass a ConsentStatus number.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "frame/application_management/application_starting_manager.h"
#include "frame/application_management/startup_interfaces.h"

namespace engine {
class Template;
}

namespace BrasswickStudios::ApplicationManagement {

class AdsSettings : public engine::Component, public IApplicationStartup {
 public:
  enum class ConsentStatus { PERSONALIZED = 0, NON_PERSONALIZED = 1, UNKNOWN = 2 };

  std::shared_ptr<engine::Template> adsConsentCanvasPrefab;
  static inline const std::string consentStatusDataKey = "AdsConsentStatus";

  static const std::string& ConsentStatusDataKey() { return consentStatusDataKey; }
  const std::shared_ptr<engine::Template>& AdsConsentCanvasPrefab() const {
    return adsConsentCanvasPrefab;
  }

  void ExecuteStartupAction(std::function<void()> callback) override;

  // The stored number taken unchanged (also outside the enumeration); absent gives UNKNOWN.
  static ConsentStatus CheckValidExistingAdsConsent();
  static void SetAdsConsent(ConsentStatus consentStatus);
  static void SetAdsConsent(int consentStatusIndex);
  static void ShowAdsConsentCanvas(std::function<void()> onCloseEvent);
};

class AdsConsentCanvas : public ApplicationStartingCanvas {
 public:
  virtual void OnButtonClick(int consentStatusIndex);
};

}  // namespace BrasswickStudios::ApplicationManagement
