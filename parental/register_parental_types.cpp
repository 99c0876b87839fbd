/*
 * Gives the registry a name for each component type of the parental area, together with the fields
 * that can be reached by name. A Component call takes the type and, where there is one, its base,
 * and the chained Field calls tie a quoted name to a member pointer. Members that a component
 * looks up for itself at start are left out of its field list. UIWindow, UILayer and
 * UIButtonHandlerBase are named as bases but are not registered in this function.
 */
#include "parental/register_parental_types.h"

#include "engine/core/type_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/image.h"
#include "engine/physics/collider_2d.h"
#include "frame/parental_gate/security_panel_logic.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"
#include "toolkit/widgets/stretch_to_positions.h"
#include "parental/age_control.h"
#include "parental/confirmation_panels.h"
#include "parental/parental_control_screen_manager.h"
#include "parental/credits_scroller.h"
#include "parental/kids_progress_info.h"
#include "parental/mail_chimp_core.h"
#include "parental/mail_chimp_ui.h"
#include "parental/newsletter_button_handler.h"
#include "parental/popup_buttons.h"
#include "toolkit/widgets/ui_label.h"
#include "parental/profile_icon_button.h"
#include "parental/profile_screen_manager.h"
#include "parental/profile_screen_popup_logic.h"
#include "parental/quit_confirmation_panel_logic.h"
#include "parental/scene_buttons.h"
#include "parental/settings_buttons.h"

// Type and field names are plain strings, separate from the C++ names. Renaming a member breaks
// the build at its pointer but leaves the quoted name as it was, so the two have to be considered
// separately.
void RegisterParentalTypes(engine::TypeRegistry& registry) {
  // Registered ahead of the two panels that name it as their base. It has no fields: its buttons
  // are bound by BindConfirmationButtons at start.
  registry.Component<QuitConfirmationPanelLogic, UIWindow>("QuitConfirmationPanelLogic");
  registry.Component<RateUsPanelLogic, QuitConfirmationPanelLogic>("RateUsPanelLogic");
  registry.Component<ResetProgressPanelLogic, QuitConfirmationPanelLogic>("ResetProgressPanelLogic");
  registry.Component<ChooseCharacterPanelLogic, UIWindow>("ChooseCharacterPanelLogic");
  registry.Component<GameHelpPopup, UIWindow>("GameHelpPopup");
  registry.Component<AudioPopup, UIWindow>("AudioPopup");

  // The two sprites go with the active state that ProfileScreenManager passes to the icon from
  // IsActive.
  registry.Component<ProfileIconButton>("ProfileIconButton")
      .Field("activeSprite", &ProfileIconButton::activeSprite)
      .Field("inactiveSprite", &ProfileIconButton::inactiveSprite);
  registry.Component<AgeControl>("AgeControl");
  // Only the references that the screen does not look up are listed. The pictures, the arrows and
  // Confirm are found by object name in OnStartCore, so renaming those objects breaks the screen
  // without touching this list.
  registry.Component<ProfileScreenManager, UILayer>("ProfileScreenManager")
      .Field("quitConfirmPanel", &ProfileScreenManager::quitConfirmPanel)
      .Field("ageControl", &ProfileScreenManager::ageControl)
      .Field("homeBtn", &ProfileScreenManager::homeBtn)
      .Field("parentalBtn", &ProfileScreenManager::parentalBtn)
      .Field("profileName", &ProfileScreenManager::profileName)
      .Field("loadingLeaves", &ProfileScreenManager::loadingLeaves);
  // No fields are needed: the popup finds the screen among its children and the cancel button by
  // the name "HomeBtn".
  registry.Component<ProfileScreenPopupLogic, UIWindow>("ProfileScreenPopupLogic");
  // The handler has no lookup for its sprites, so each of the five has to come from outside. A
  // missing sprite leaves the image as it is.
  registry.Component<ProfileButtonHandler, UIButtonHandlerBase>("ProfileButtonHandler")
      .Field("zibbo", &ProfileButtonHandler::zibbo)
      .Field("kelo", &ProfileButtonHandler::kelo)
      .Field("tamsel", &ProfileButtonHandler::tamsel)
      .Field("pennoth", &ProfileButtonHandler::pennoth)
      .Field("quillet", &ProfileButtonHandler::quillet)
      .Field("loadingLeaves", &ProfileButtonHandler::loadingLeaves)
      .Field("layerToDisable", &ProfileButtonHandler::layerToDisable);

  registry.Component<ParentalControlScreenManagerV2, UILayer>("ParentalControlScreenManagerV2")
      .Field("rateUsPanel", &ParentalControlScreenManagerV2::rateUsPanel)
      .Field("versionText", &ParentalControlScreenManagerV2::versionText)
      .Field("sectionButtons", &ParentalControlScreenManagerV2::sectionButtons)
      .Field("sectionContainers", &ParentalControlScreenManagerV2::sectionContainers)
      .Field("mainScroll", &ParentalControlScreenManagerV2::mainScroll)
      .Field("serverAddressField", &ParentalControlScreenManagerV2::serverAddressField)
      .Field("profilePopup", &ParentalControlScreenManagerV2::profilePopup);
  // loadingLeaves and layerToDisable appear here as well as on ProfileButtonHandler. Each pair
  // points at its own class's members, so a change to one does not carry over to the other.
  registry.Component<ParentalControlButtonHandler, UIButtonHandlerBase>("ParentalControlButtonHandler")
      .Field("securityPanel", &ParentalControlButtonHandler::securityPanel)
      .Field("loadingLeaves", &ParentalControlButtonHandler::loadingLeaves)
      .Field("layerToDisable", &ParentalControlButtonHandler::layerToDisable);

  // Both references matter: without the panel a tap does nothing, and without the screen a "yes"
  // has no profile to reset.
  registry.Component<ResetProgressButtonHandler, UIButtonHandlerBase>("ResetProgressButtonHandler")
      .Field("parentalControlScreenManager", &ResetProgressButtonHandler::parentalControlScreenManager)
      .Field("resetProgressPanel", &ResetProgressButtonHandler::resetProgressPanel);
  // Finds its check mark by the child name "check", so there is no field for it.
  registry.Component<PushNotificationButtonHandler, UIButtonHandlerBase>(
      "PushNotificationButtonHandler");
  // Takes the Toggle from its own object in Awake, so the two components have to sit on the same
  // object.
  registry.Component<PushNotificationCheckHandler>("PushNotificationCheckHandler");
  // Collects its buttons in Awake and reads the language from each caption.
  registry.Component<LanguagePanel>("LanguagePanel");
  // The url is handed on unchanged when the button is tapped.
  registry.Component<OpenLinkButtonHandler, UIButtonHandlerBase>("OpenLinkButtonHandler")
      .Field("url", &OpenLinkButtonHandler::url);
  // contactAddress, which the tap handler uses, is not among the registered fields.
  registry.Component<SendMailButtonHandler, UIButtonHandlerBase>("SendMailButtonHandler");
  registry.Component<HelpButtonHandler, UIButtonHandlerBase>("HelpButtonHandler")
      .Field("helpPopup", &HelpButtonHandler::helpPopup);
  registry.Component<OptionsButtonHandler, UIButtonHandlerBase>("OptionsButtonHandler");
  registry.Component<AudioButtonHandler, UIButtonHandlerBase>("AudioButtonHandler")
      .Field("audioPopup", &AudioButtonHandler::audioPopup);
  registry.Component<SpeechRecognitionButtonHandler, UIButtonHandlerBase>(
      "SpeechRecognitionButtonHandler");
  // An empty sceneName turns the tap into a no-op, so a forgotten value shows up as a dead button
  // and not as an error.
  registry.Component<LoadSceneButtonHandler, UIButtonHandlerBase>("LoadSceneButtonHandler")
      .Field("sceneName", &LoadSceneButtonHandler::sceneName);
  // The target is only ever switched on by this button; hiding it again is up to other code.
  registry.Component<ShowObjectButtonHandler, UIButtonHandlerBase>("ShowObjectButtonHandler")
      .Field("target", &ShowObjectButtonHandler::target);
  // groupingsName and groupValue are registered for MailChimpUI too, as separate members of that
  // class.
  registry.Component<MailChimpCore>("MailChimpCore")
      .Field("groupingsName", &MailChimpCore::groupingsName)
      .Field("groupValue", &MailChimpCore::groupValue)
      .Field("showLists", &MailChimpCore::showLists);
  registry.Component<NewsletterButtonHandler, UIButtonHandlerBase>("NewsletterButtonHandler")
      .Field("loadingGear", &NewsletterButtonHandler::loadingGear)
      .Field("email", &NewsletterButtonHandler::email)
      .Field("statusMsg", &NewsletterButtonHandler::statusMsg);
  registry.Component<NewsletterEmailButtonHandler, UIButtonHandlerBase>(
      "NewsletterEmailButtonHandler")
      .Field("email", &NewsletterEmailButtonHandler::email);
  registry.Component<MailChimpUI>("MailChimpUI")
      .Field("apiKey", &MailChimpUI::apiKey)
      .Field("listId", &MailChimpUI::listId)
      .Field("dataCenter", &MailChimpUI::dataCenter)
      .Field("groupingsName", &MailChimpUI::groupingsName)
      .Field("groupValue", &MailChimpUI::groupValue)
      .Field("loadLevelOnSuccess", &MailChimpUI::loadLevelOnSuccess)
      .Field("formTitle", &MailChimpUI::formTitle)
      .Field("isDrawn", &MailChimpUI::isDrawn);
  // Without rateUsPanel the tap returns before any analytics event is sent.
  registry.Component<RateUsButtonHandler, UIButtonHandlerBase>("RateUsButtonHandler")
      .Field("rateUsPanel", &RateUsButtonHandler::rateUsPanel);
  registry.Component<NativeReviewRequest>("NativeReviewRequest");
  registry.Component<CreditsScroller>("CreditsScroller")
      .Field("minY", &CreditsScroller::minY)
      .Field("maxY", &CreditsScroller::maxY)
      .Field("speed", &CreditsScroller::speed)
      .Field("automaticRestartDelay", &CreditsScroller::automaticRestartDelay)
      .Field("dragArea", &CreditsScroller::dragArea);
  registry.Component<KidsProgressInfoPanelLogic, UIWindow>("KidsProgressInfoPanelLogic");
  // The title and the description are registered as localization keys, not as finished text.
  registry.Component<KidsProgressInfoButtonHandler, UIButtonHandlerBase>(
      "KidsProgressInfoButtonHandler")
      .Field("panelLogic", &KidsProgressInfoButtonHandler::panelLogic)
      .Field("titleLocalizationKey", &KidsProgressInfoButtonHandler::titleLocalizationKey)
      .Field("descriptionLocalizationKey", &KidsProgressInfoButtonHandler::descriptionLocalizationKey)
      .Field("icon", &KidsProgressInfoButtonHandler::icon);
}
