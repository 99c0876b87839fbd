// The logger's switch and level filter of an environment, applied once before the first
// scene loads.
#pragma once

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "frame/application_management/startup_interfaces.h"

namespace BrasswickStudios::ApplicationManagement {

class LoggingSettings : public engine::Component, public IPreExportSettings {
 public:
  bool logEnabled = true;
  engine::LogType filterLogType = engine::LogType::Log;
  bool writeLogFile = true;  // read by nothing at run time

  bool LogEnabled() const { return logEnabled; }
  engine::LogType FilterLogType() const { return filterLogType; }
  bool WriteLogFile() const { return writeLogFile; }

  // The current environment's settings, or logging on with the filter Log without them.
  static void Initialize();
};

}  // namespace BrasswickStudios::ApplicationManagement
