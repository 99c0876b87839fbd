#include "frame/register_frame_types.h"

#include "engine/core/type_registry.h"
#include "frame/application_management/application_manager.h"
#include "frame/application_management/application_starting_manager.h"
#include "frame/application_management/environment_settings.h"
#include "frame/application_management/logging_settings.h"
#include "frame/localization/ui_localization.h"
#include "toolkit/real_time.h"

void RegisterFrameTypes(engine::TypeRegistry& registry) {
  using namespace BrasswickStudios::ApplicationManagement;
  registry.Enum<engine::LogType>(
      "LogType",
      {{"Error", 0}, {"Assert", 1}, {"Warning", 2}, {"Log", 3}, {"Exception", 4}, {"Debug", 5}});

  registry.Component<ApplicationManager>("ApplicationManager")
      .Field("currentEnvironment", &ApplicationManager::currentEnvironment);
  registry.Component<EnvironmentSettings>("EnvironmentSettings")
      .Field("environmentID", &EnvironmentSettings::environmentID)
      .Field("version", &EnvironmentSettings::version)
      .Field("androidBundleVersionCode", &EnvironmentSettings::androidBundleVersionCode)
      .Field("iOSBuildNumber", &EnvironmentSettings::iOSBuildNumber)
      .Field("standaloneBuildNumber", &EnvironmentSettings::standaloneBuildNumber)
      .Field("companyName", &EnvironmentSettings::companyName)
      .Field("productName", &EnvironmentSettings::productName)
      .Field("androidPackageName", &EnvironmentSettings::androidPackageName)
      .Field("iOSBundleIdentifier", &EnvironmentSettings::iOSBundleIdentifier)
      .Field("standaloneBundleIdentifier", &EnvironmentSettings::standaloneBundleIdentifier)
      .Field("allCustomSettingsList", &EnvironmentSettings::allCustomSettingsList)
      .Field("applicationStartupOrderedList", &EnvironmentSettings::applicationStartupOrderedList)
      .Field("preExportSettingsOrderedList", &EnvironmentSettings::preExportSettingsOrderedList)
      .Field("postExportSettingsOrderedList", &EnvironmentSettings::postExportSettingsOrderedList);
  registry.Component<LoggingSettings>("LoggingSettings")
      .Field("logEnabled", &LoggingSettings::logEnabled)
      .Field("filterLogType", &LoggingSettings::filterLogType)
      .Field("writeLogFile", &LoggingSettings::writeLogFile);
  registry.Component<ApplicationStartingManager, engine::Behaviour>("ApplicationStartingManager")
      .Field("initializeOnStart", &ApplicationStartingManager::initializeOnStart)
      .Field("defaultOnInitializeEvents", &ApplicationStartingManager::defaultOnInitializeEvents);
  registry.Component<ApplicationStartingCanvas, engine::Behaviour>("ApplicationStartingCanvas")
      .Field("destroyOnHide", &ApplicationStartingCanvas::destroyOnHide)
      .Method("Hide", &ApplicationStartingCanvas::Hide);

  registry.Component<RealTime, engine::Behaviour>("RealTime");
  registry.Component<UILocalization, engine::Behaviour>("UILocalization")
      .Field("ResourceKey", &UILocalization::ResourceKey)
      .Field("ToUpperCase", &UILocalization::ToUpperCase)
      .Method("UpdateLabel", &UILocalization::UpdateLabel);
}
