// Registers the engine's own component types (the ones content can place in a scene).
#pragma once

namespace engine {
class TypeRegistry;
void RegisterEngineTypes(TypeRegistry& registry);
}  // namespace engine
