/*
 * Instantiates the listed prefabs one after the other and then lets the start-up chain go on.
 */
#include "frame/application_management/prefab_spawner_settings.h"

#include <string>

#include "engine/core/instantiate.h"
#include "engine/core/log.h"

namespace BrasswickStudios::ApplicationManagement {

void PrefabSpawnerSettings::ExecuteStartupAction(std::function<void()> callback) {
  engine::Log::Info("Spawn prefabs");
  SpawnPrefabs();
  // Called after the whole loop, so the spawning calls have all been made before the next step
  // begins; empty slots do not hold it back.
  callback();
}

void PrefabSpawnerSettings::SpawnPrefabs() {
  for (size_t i = 0; i < prefabs.size(); ++i) {
    if (!prefabs[i]) {
      engine::Log::Error("Impossible to spawn prefab at index " + std::to_string(i) +
                         ": prefab is null");
      continue;
    }
    engine::Instantiate(prefabs[i]);
  }
}

}  // namespace BrasswickStudios::ApplicationManagement
