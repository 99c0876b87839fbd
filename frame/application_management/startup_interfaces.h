// The roles a settings record can play in an environment: a start-up step, or a record
// the build tooling applies before or after exporting the app.
#pragma once

#include <functional>

namespace BrasswickStudios::ApplicationManagement {

// A start-up step. It calls `callback` when it is done, at once or later; a step that
// cannot do its work does not call back, which ends the chain there.
class IApplicationStartup {
 public:
  virtual ~IApplicationStartup() = default;
  virtual void ExecuteStartupAction(std::function<void()> callback) = 0;
};

class IPreExportSettings {
 public:
  virtual ~IPreExportSettings() = default;
};

class IPostExportSettings {
 public:
  virtual ~IPostExportSettings() = default;
};

}  // namespace BrasswickStudios::ApplicationManagement
