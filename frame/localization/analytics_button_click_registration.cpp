/*
 * Completes the empty name fields from the running scene and the object, then passes three parts
 * to AnalyticsHelper for joining.
 */
#include "frame/localization/analytics_button_click_registration.h"

#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "frame/localization/analytics_helper.h"

void AnalyticsButtonClickRegistration::OnButtonClick() {
  if (mainPath.empty()) mainPath = engine::SceneManager::activeSceneName();
  if (buttonName.empty()) buttonName = sceneObject().name;
  AnalyticsHelper::RegisterDesignEvent({mainPath, "ButtonClick", buttonName});
}
