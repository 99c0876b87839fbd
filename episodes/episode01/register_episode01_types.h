#pragma once

namespace engine {
class TypeRegistry;
}

// Every component type of episode 1's scenes.
void RegisterEpisode01Types(engine::TypeRegistry& registry);
