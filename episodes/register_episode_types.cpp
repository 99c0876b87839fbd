#include "episodes/register_episode_types.h"

#include "engine/core/type_registry.h"

void RegisterEpisodeTypes(engine::TypeRegistry& registry) {
  (void)registry;
}
