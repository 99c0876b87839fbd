// Registers the minigames' component types with their scene fields.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterMinigameTypes(engine::TypeRegistry& registry);
