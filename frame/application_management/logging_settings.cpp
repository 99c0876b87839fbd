/*
 * Pushes the log switch and level filter of the current environment's record into the engine's
 * logger.
 */
#include "frame/application_management/logging_settings.h"

#include "frame/application_management/application_manager.h"

namespace BrasswickStudios::ApplicationManagement {

void LoggingSettings::Initialize() {
  EnvironmentSettings* env = ApplicationManager::CurrentEnvironment();
  LoggingSettings* settings = env ? env->GetCustomSettings<LoggingSettings>() : nullptr;
  if (settings) {
    engine::Log::SetEnabled(settings->logEnabled);
    engine::Log::SetFilter(settings->filterLogType);
  } else {
    // Both values are set here too, so nothing configured earlier stays in force when no record is
    // found.
    engine::Log::SetEnabled(true);
    engine::Log::SetFilter(engine::LogType::Log);
  }
}

}  // namespace BrasswickStudios::ApplicationManagement
