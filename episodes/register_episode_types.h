// Registers the episodes' scene component types with their scene fields.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterEpisodeTypes(engine::TypeRegistry& registry);
