#pragma once

namespace engine {
class TypeRegistry;
}

// Every component type of episode 2's scenes.
void RegisterEpisode02Types(engine::TypeRegistry& registry);
