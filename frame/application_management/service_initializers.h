// The service start-up steps. In this build none of the services exists, so each step only
// logs or awaits a task that is already complete, and calls back before it returns.
#pragma once

#include <functional>
#include <future>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "frame/application_management/startup_interfaces.h"

// Service managers of the absent services; their tasks are complete when handed out.
class FirebaseServicesManager {
 public:
  static std::shared_future<void> InitializeAllServicesAsync();
};

class FirebaseCloudMessagingManager {
 public:
  static std::shared_future<void> InitializeAsync();
};

class LocalNotificationsManager {
 public:
  static constexpr const char* ANDROID_CHANNEL_ID = "channel_id";
  static std::shared_future<void> InitializeAsync();
};

// Marks a scene that must not start the engine's own analytics; no behaviour.
class EngineAnalyticsDisabler : public engine::Behaviour {};

// The analytics account keys stay empty in shipped settings: the sink reads its keys from
// the environment at run time and never logs them.
class AnalyticsApplicationManagerSettings
    : public engine::Component,
      public BrasswickStudios::ApplicationManagement::IApplicationStartup,
      public BrasswickStudios::ApplicationManagement::IPreExportSettings {
 public:
  std::string androidAnalyticsGameKey;
  std::string androidAnalyticsSecretKey;
  std::string iosAnalyticsGameKey;
  std::string iosAnalyticsSecretKey;

  void ExecuteStartupAction(std::function<void()> callback) override;
  // Build tooling only: nothing to hand the keys to in the app.
  void SetPreExportValues() {}
};

class LocalNotificationsApplicationManagerSettings
    : public engine::Component,
      public BrasswickStudios::ApplicationManagement::IApplicationStartup {
 public:
  void ExecuteStartupAction(std::function<void()> callback) override;
};

class EngineServicesApplicationManagerSettings
    : public engine::Component,
      public BrasswickStudios::ApplicationManagement::IApplicationStartup {
 public:
  std::string environment;  // read by nothing
  void ExecuteStartupAction(std::function<void()> callback) override;
};

namespace BrasswickStudios::ApplicationManagement {

class FacebookSettings : public engine::Component,
                         public IApplicationStartup,
                         public IPreExportSettings {
 public:
  int facebookSelectedAppIndex = 0;
  int FacebookSelectedAppIndex() const { return facebookSelectedAppIndex; }
  void ExecuteStartupAction(std::function<void()> callback) override;
};

class FirebaseSettings : public engine::Component,
                         public IApplicationStartup,
                         public IPreExportSettings {
 public:
  void ExecuteStartupAction(std::function<void()> callback) override;
};

}  // namespace BrasswickStudios::ApplicationManagement
