// The environment-settings resource "ApplicationManager": which environment is current.
// Loaded on first use and kept for the rest of the run.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "frame/application_management/environment_settings.h"

namespace engine {
class DataAsset;
}

namespace BrasswickStudios::ApplicationManagement {

class ApplicationManager : public engine::Component {
 public:
  static constexpr const char* MENU_ITEM_NAME = "Tools/Application Manager/";
  static constexpr const char* ASSET_MENU_NAME = "Application Manager/";

  engine::Ref<EnvironmentSettings> currentEnvironment;

  // The loaded resource; an empty one (no current environment) when it is missing.
  static ApplicationManager* instance();
  static EnvironmentSettings* CurrentEnvironment();
  // None when there is no current environment.
  static std::optional<std::string> CurrentEnvironmentID();

  // Tests only: forget the loaded resource so the next use loads it again.
  static void ResetForTests();

 private:
  static inline std::shared_ptr<engine::DataAsset> asset_;
  static inline engine::Ref<ApplicationManager> _instance;
};

}  // namespace BrasswickStudios::ApplicationManagement
