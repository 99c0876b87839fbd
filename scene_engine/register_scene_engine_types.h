// Registers the interactive-scene engine's component types with their scene fields.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterSceneEngineTypes(engine::TypeRegistry& registry);
