// Registers the forest game's components with the type registry.
#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

void RegisterForestTypes(engine::TypeRegistry& registry);
