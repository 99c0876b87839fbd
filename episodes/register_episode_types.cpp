/*
 * Passes one registry through the registration functions of episode 1, its scenes 07 to 15, and
 * episode 2 in turn.
 */
#include "episodes/register_episode_types.h"

#include "engine/core/type_registry.h"
#include "episodes/episode01/register_episode01_types.h"
#include "episodes/episode01/register_scenes_07_15.h"
#include "episodes/episode02/register_episode02_types.h"

void RegisterEpisodeTypes(engine::TypeRegistry& registry) {
  RegisterEpisode01Types(registry);
  RegisterEpisode01Scenes07To15(registry);
  RegisterEpisode02Types(registry);
}
