// Registers the managers of episode 1, scenes 07 to 15, and their components.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterEpisode01Scenes07To15(engine::TypeRegistry& registry);
