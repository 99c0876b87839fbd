// GDPRSettings: the start-up step that asks for privacy consent once per consent version
// date, and GDPRCanvas, the consent screen it shows. The static operations read the
// environment's first GDPRSettings record, not the record that runs as a step.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "frame/application_management/application_starting_manager.h"
#include "frame/application_management/startup_interfaces.h"
#include "frame/date_time.h"

namespace engine {
class Template;
}

namespace BrasswickStudios::ApplicationManagement {

class GDPRSettings : public engine::Component, public IApplicationStartup {
 public:
  struct MultilanguageUrl {
    std::string Language;
    std::string Url;
  };
  struct MultilanguageUrls {
    std::string DefaultUrl;
    std::vector<MultilanguageUrl> LanguageUrls;
    // An empty language gives DefaultUrl; else the first exact match, else DefaultUrl.
    std::string GetLanguageUrl(const std::string& language) const;
  };

  int day = 1;
  int month = 1;
  int year = 2000;
  MultilanguageUrls termsAndConditionsUrls;
  MultilanguageUrls privacyPolicyUrls;
  MultilanguageUrls cookiePolicyUrls;
  std::shared_ptr<engine::Template> gdprCanvasPrefab;

  static inline const std::string gdprKey = "GDPRVersionDate";
  static inline std::string currentLanguage;

  static const std::string& GDPRKey() { return gdprKey; }
  int Day() const { return day; }
  int Month() const { return month; }
  int Year() const { return year; }
  std::string VersionDateString() const;
  DateTimeText::CivilDate VersionDate() const;
  const MultilanguageUrls& TermsAndConditionsUrls() const { return termsAndConditionsUrls; }
  const MultilanguageUrls& PrivacyPolicyUrls() const { return privacyPolicyUrls; }
  const MultilanguageUrls& CookiePolicyUrls() const { return cookiePolicyUrls; }
  const std::shared_ptr<engine::Template>& GDPRCanvasPrefab() const { return gdprCanvasPrefab; }

  void ExecuteStartupAction(std::function<void()> callback) override;

  // False with an error log when the environment has no record, and also when the
  // configured version date is not a real date: consent must not pass on a typo.
  static bool CheckValidExistingGDPRAcceptance();
  static void ShowGDPRCanvas(std::function<void()> onCloseEvent);
  static void SetGDPRAcceptance();
  static void OpenTermsAndConditionsUrl();
  static void OpenPrivacyPolicyUrl();
  static void OpenCookiePolicyUrl();
  // Removes every line break and blank, then asks the system to open the rest.
  static void OpenUrl(const std::string& url);
  static void SetLanguage(const std::string& language) { currentLanguage = language; }
  // The minimum date (1/1/1) when the text is not exactly "dd/MM/yyyy" of a real date.
  static DateTimeText::CivilDate GetVersionDateTime(const std::string& versionDateString);
};

class GDPRCanvas : public ApplicationStartingCanvas {
 public:
  virtual void OnTermsAndConditionsButtonClick();
  virtual void OnPrivacyPolicyButtonClick();
  virtual void OnCookiePolicyButtonClick();
  virtual void OnAgreeButtonClick();
};

}  // namespace BrasswickStudios::ApplicationManagement
