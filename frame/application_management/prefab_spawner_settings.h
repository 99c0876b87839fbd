// PrefabSpawnerSettings: the start-up step that instantiates its templates at the scene
// root, in order, and calls back at once. An empty slot is logged and skipped.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "frame/application_management/startup_interfaces.h"

namespace engine {
class Template;
}

namespace BrasswickStudios::ApplicationManagement {

class PrefabSpawnerSettings : public engine::Component, public IApplicationStartup {
 public:
  std::vector<std::shared_ptr<engine::Template>> prefabs;

  void ExecuteStartupAction(std::function<void()> callback) override;
  void SpawnPrefabs();
};

}  // namespace BrasswickStudios::ApplicationManagement
