#include "episodes/register_episode_types.h"

#include "engine/core/type_registry.h"
#include "episodes/episode01/register_episode01_types.h"

void RegisterEpisodeTypes(engine::TypeRegistry& registry) {
  RegisterEpisode01Types(registry);
}
