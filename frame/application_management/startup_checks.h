// Shared checks of the canvas start-up steps: the environment lookup with its error text,
// and the instantiation of a canvas template with the component the step needs.
#pragma once

#include <memory>
#include <string>

#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "frame/application_management/application_manager.h"

namespace BrasswickStudios::ApplicationManagement::StartupChecks {

// The current environment, or none after "Impossible to <action>: current environment is
// null. ..." is logged.
inline EnvironmentSettings* Environment(const std::string& action) {
  EnvironmentSettings* environment = ApplicationManager::CurrentEnvironment();
  if (!environment)
    engine::Log::Error("Impossible to " + action +
                       ": current environment is null. Select one environment from the list "
                       "inside the Application Manager settings");
  return environment;
}

// The component on the instance's root, else the first in its hierarchy (inactive objects
// included). The instance stays in the scene when the component is missing.
template <class T>
T* InstantiateWith(const std::shared_ptr<engine::Template>& prefab) {
  engine::SceneObject* instance = engine::Instantiate(prefab);
  if (!instance) return nullptr;
  if (T* own = instance->GetComponent<T>()) return own;
  return instance->GetComponentInChildren<T>(true);
}

}  // namespace BrasswickStudios::ApplicationManagement::StartupChecks
