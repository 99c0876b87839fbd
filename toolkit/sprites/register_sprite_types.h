// Registers the sprite-strip component types and records with their scene fields.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterSpriteTypes(engine::TypeRegistry& registry);
