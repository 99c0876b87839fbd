#include "episodes/episode01/register_episode01_types.h"

#include "engine/core/type_registry.h"
#include "episodes/episode01/scene01.h"

void RegisterEpisode01Types(engine::TypeRegistry& registry) {
  registry.Component<Scene01_Manager, SceneManagerBase>("Scene01_Manager");
  registry.Component<Scene01KeloTapStretch, engine::Behaviour>("Scene01KeloTapStretch")
      .Field("targetScale", &Scene01KeloTapStretch::targetScale);
}
