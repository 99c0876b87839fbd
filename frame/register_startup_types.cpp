#include "frame/register_startup_types.h"

#include "engine/assets/template.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/video/video_player.h"
#include "frame/application_management/ads_settings.h"
#include "frame/application_management/ar_settings.h"
#include "frame/application_management/build_export_settings.h"
#include "frame/application_management/gdpr_settings.h"
#include "frame/application_management/prefab_spawner_settings.h"
#include "frame/application_management/service_initializers.h"
#include "frame/error_panel/error_panel_logic.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/localization/analytics_button_click_registration.h"
#include "frame/parental_gate/security_panel_logic.h"
#include "frame/splash/push_notification_panel_logic.h"
#include "frame/splash/splash_screen_components.h"
#include "frame/splash/splash_screen_manager.h"
#include "toolkit/widgets/aspect_ratio_adjusters.h"
#include "toolkit/widgets/preloader.h"
#include "toolkit/widgets/screen_scaler_fix.h"
#include "toolkit/widgets/stretch_to_positions.h"
#include "toolkit/widgets/text_box_auto_size.h"
#include "toolkit/widgets/text_scroller.h"
#include "toolkit/widgets/ui_horizontal_slider.h"
#include "toolkit/widgets/ui_label.h"
#include "toolkit/widgets/ui_text_wrap.h"

namespace {

void RegisterSteps(engine::TypeRegistry& registry) {
  using namespace BrasswickStudios::ApplicationManagement;
  registry.Record<GDPRSettings::MultilanguageUrl>("GDPRSettings.MultilanguageUrl")
      .Field("Language", &GDPRSettings::MultilanguageUrl::Language)
      .Field("Url", &GDPRSettings::MultilanguageUrl::Url);
  registry.Record<GDPRSettings::MultilanguageUrls>("GDPRSettings.MultilanguageUrls")
      .Field("DefaultUrl", &GDPRSettings::MultilanguageUrls::DefaultUrl)
      .Field("LanguageUrls", &GDPRSettings::MultilanguageUrls::LanguageUrls);
  registry.Component<GDPRSettings>("GDPRSettings")
      .Field("day", &GDPRSettings::day)
      .Field("month", &GDPRSettings::month)
      .Field("year", &GDPRSettings::year)
      .Field("termsAndConditionsUrls", &GDPRSettings::termsAndConditionsUrls)
      .Field("privacyPolicyUrls", &GDPRSettings::privacyPolicyUrls)
      .Field("cookiePolicyUrls", &GDPRSettings::cookiePolicyUrls)
      .Field("gdprCanvasPrefab", &GDPRSettings::gdprCanvasPrefab);
  registry.Component<GDPRCanvas, ApplicationStartingCanvas>("GDPRCanvas")
      .Method("OnTermsAndConditionsButtonClick", &GDPRCanvas::OnTermsAndConditionsButtonClick)
      .Method("OnPrivacyPolicyButtonClick", &GDPRCanvas::OnPrivacyPolicyButtonClick)
      .Method("OnCookiePolicyButtonClick", &GDPRCanvas::OnCookiePolicyButtonClick)
      .Method("OnAgreeButtonClick", &GDPRCanvas::OnAgreeButtonClick);
  registry.Enum<AdsSettings::ConsentStatus>(
      "AdsSettings.ConsentStatus", {{"PERSONALIZED", 0}, {"NON_PERSONALIZED", 1}, {"UNKNOWN", 2}});
  registry.Component<AdsSettings>("AdsSettings")
      .Field("adsConsentCanvasPrefab", &AdsSettings::adsConsentCanvasPrefab);
  registry.Component<AdsConsentCanvas, ApplicationStartingCanvas>("AdsConsentCanvas")
      .Method("OnButtonClick", &AdsConsentCanvas::OnButtonClick);
  registry.Component<ARSettings>("ARSettings")
      .Field("arAdviseCanvasPrefab", &ARSettings::arAdviseCanvasPrefab);
  registry.Component<PrefabSpawnerSettings>("PrefabSpawnerSettings")
      .Field("prefabs", &PrefabSpawnerSettings::prefabs);
  registry.Component<FacebookSettings>("FacebookSettings")
      .Field("facebookSelectedAppIndex", &FacebookSettings::facebookSelectedAppIndex);
  registry.Component<FirebaseSettings>("FirebaseSettings");
  registry.Component<AnalyticsApplicationManagerSettings>("AnalyticsApplicationManagerSettings")
      .Field("androidAnalyticsGameKey",
             &AnalyticsApplicationManagerSettings::androidAnalyticsGameKey)
      .Field("androidAnalyticsSecretKey",
             &AnalyticsApplicationManagerSettings::androidAnalyticsSecretKey)
      .Field("iosAnalyticsGameKey", &AnalyticsApplicationManagerSettings::iosAnalyticsGameKey)
      .Field("iosAnalyticsSecretKey", &AnalyticsApplicationManagerSettings::iosAnalyticsSecretKey);
  registry.Component<LocalNotificationsApplicationManagerSettings>(
      "LocalNotificationsApplicationManagerSettings");
  registry
      .Component<EngineServicesApplicationManagerSettings>(
          "EngineServicesApplicationManagerSettings")
      .Field("environment", &EngineServicesApplicationManagerSettings::environment);
  registry.Component<EngineAnalyticsDisabler, engine::Behaviour>("EngineAnalyticsDisabler");

  registry.Record<XcodeSettings::PlistKeyValue>("XcodeSettings.PlistKeyValue")
      .Field("Key", &XcodeSettings::PlistKeyValue::Key)
      .Field("Value", &XcodeSettings::PlistKeyValue::Value);
  registry.Component<XcodeSettings>("XcodeSettings")
      .Field("defaultLanguageIndex", &XcodeSettings::defaultLanguageIndex)
      .Field("languages", &XcodeSettings::languages)
      .Field("pushNotification", &XcodeSettings::pushNotification)
      .Field("isDevelopmentPushNotification", &XcodeSettings::isDevelopmentPushNotification)
      .Field("gameCenter", &XcodeSettings::gameCenter)
      .Field("signInWithApple", &XcodeSettings::signInWithApple)
      .Field("enableBitcode", &XcodeSettings::enableBitcode)
      .Field("plistStringsToAdd", &XcodeSettings::plistStringsToAdd)
      .Field("plistStringsToRemove", &XcodeSettings::plistStringsToRemove);
  registry.Component<PackagesApplicationManagerSettings>("PackagesApplicationManagerSettings")
      .Field("packagesToAddInBuild", &PackagesApplicationManagerSettings::packagesToAddInBuild)
      .Field("packagesToRemoveFromBuild",
             &PackagesApplicationManagerSettings::packagesToRemoveFromBuild);
  registry.Component<AndroidManifestSettings>("AndroidManifestSettings");
  registry.Component<AssetDatabaseSettings>("AssetDatabaseSettings");
  registry.Component<CloudBuildSettings>("CloudBuildSettings");
  registry.Component<IconsSettings>("IconsSettings");
  registry.Component<ScriptingDefineSymbolsSettings>("ScriptingDefineSymbolsSettings");
}

void RegisterScreens(engine::TypeRegistry& registry) {
  registry.Component<SplashScreenManager, UILayer>("SplashScreenManager")
      .Field("pushNotificationPanel", &SplashScreenManager::pushNotificationPanel)
      .Field("pushEnabled", &SplashScreenManager::pushEnabled)
      .Field("videoPlayer", &SplashScreenManager::videoPlayer);
  registry.Component<PushNotificationPanelLogic, UIWindow>("PushNotificationPanelLogic");
  registry.Component<iPhoneSpeaker, engine::Behaviour>("iPhoneSpeaker");
  registry.Component<splashScreen, engine::Behaviour>("splashScreen");
  registry.Component<SceneBootstrap, engine::Behaviour>("SceneBootstrap");
  registry.Component<ErrorPanelManager, engine::Behaviour>("ErrorPanelManager");
  registry.Component<ErrorPanelLogic, UIWindow>("ErrorPanelLogic")
      .Field("errorMessageResourceKey", &ErrorPanelLogic::errorMessageResourceKey);
  registry.Component<SecurityPanelLogic, UIWindow>("SecurityPanelLogic")
      .Field("errorAnimationDuration", &SecurityPanelLogic::errorAnimationDuration)
      .Field("errorAnimationAmplitude", &SecurityPanelLogic::errorAnimationAmplitude);
  registry
      .Component<AnalyticsButtonClickRegistration, UIButtonHandlerBase>(
          "AnalyticsButtonClickRegistration")
      .Field("mainPath", &AnalyticsButtonClickRegistration::mainPath)
      .Field("buttonName", &AnalyticsButtonClickRegistration::buttonName);
}

void RegisterSmallControls(engine::TypeRegistry& registry) {
  registry.Component<UIHorizontalSlider, UIComponent>("UIHorizontalSlider")
      .Field("sliderWidth", &UIHorizontalSlider::sliderWidth)
      .Field("_value", &UIHorizontalSlider::_value);
  registry.Component<UITextWrap, engine::Behaviour>("UITextWrap")
      .Field("m_maxWidth", &UITextWrap::m_maxWidth)
      .Field("m_disableWhilePlaying", &UITextWrap::m_disableWhilePlaying);
  registry.Component<TextBoxAutoSize, engine::Behaviour>("TextBoxAutoSize");
  registry.Component<TextScroller, engine::Behaviour>("TextScroller")
      .Field("minY", &TextScroller::minY)
      .Field("dragArea", &TextScroller::dragArea);
  registry.Enum<ScreenHelper::AspectRatio>("AspectRatio", {{"_4_over_3", 0}, {"_16_over_9", 1}});
  registry.Component<AspectRatioButtonAdjust, engine::Behaviour>("AspectRatioButtonAdjust")
      .Field("ratioToApply", &AspectRatioButtonAdjust::ratioToApply)
      .Field("offset", &AspectRatioButtonAdjust::offset);
  registry.Component<AspectRatioCameraAdjustment, engine::Behaviour>("AspectRatioCameraAdjustment")
      .Field("_16_over_9_override", &AspectRatioCameraAdjustment::_16_over_9_override)
      .Field("_4_over_3_override", &AspectRatioCameraAdjustment::_4_over_3_override)
      .Field("adjust", &AspectRatioCameraAdjustment::adjust);
  registry.Component<ScreenScalerFix, engine::Behaviour>("ScreenScalerFix");
  registry.Component<StretchToPositions, engine::Behaviour>("StretchToPositions")
      .Field("startPoint", &StretchToPositions::startPoint)
      .Field("endPoint", &StretchToPositions::endPoint);
  registry.Component<StretchToPositionsUI, engine::Behaviour>("StretchToPositionsUI")
      .Field("startPoint", &StretchToPositionsUI::startPoint)
      .Field("endPoint", &StretchToPositionsUI::endPoint);
  registry.Component<Preloader, engine::Behaviour>("Preloader");
}

}  // namespace

void RegisterStartupTypes(engine::TypeRegistry& registry) {
  RegisterSteps(registry);
  RegisterScreens(registry);
  RegisterSmallControls(registry);
}
