/*
 * Finds the settings resource on first use and caches the component in it. When loading yields no
 * component, an in-memory asset of the same name stands in, so callers get an object with no
 * environment chosen.
 */
#include "frame/application_management/application_manager.h"

#include "engine/assets/data_asset.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

namespace BrasswickStudios::ApplicationManagement {

ApplicationManager* ApplicationManager::instance() {
  if (!_instance) {
    asset_ = engine::Resources::Load<engine::DataAsset>("ApplicationManager");
    if (asset_) _instance = asset_->Get<ApplicationManager>();
  }
  // Tested again rather than in an else branch: this covers both a missing asset and one that
  // holds no ApplicationManager.
  if (!_instance) {
    asset_ = engine::DataAsset::FromJson(nlohmann::json{{"name", "ApplicationManager"}},
                                         "ApplicationManager", "");
    _instance = asset_->Root().AddComponent<ApplicationManager>();
    engine::Log::Info("Created new Application Manager settings");
  }
  return _instance.get();
}

EnvironmentSettings* ApplicationManager::CurrentEnvironment() {
  return instance()->currentEnvironment.get();
}

std::optional<std::string> ApplicationManager::CurrentEnvironmentID() {
  EnvironmentSettings* env = CurrentEnvironment();
  if (!env) return std::nullopt;
  return env->environmentID;
}

void ApplicationManager::ResetForTests() {
  _instance.Reset();
  asset_.reset();
}

}  // namespace BrasswickStudios::ApplicationManagement
