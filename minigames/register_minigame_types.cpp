#include "minigames/register_minigame_types.h"

#include "engine/core/type_registry.h"

void RegisterMinigameTypes(engine::TypeRegistry& registry) {
  (void)registry;
}
