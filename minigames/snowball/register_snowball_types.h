#pragma once

namespace engine {
class TypeRegistry;
}

// The snowball game's components (host, battle, opponents, tutorial).
void RegisterSnowballTypes(engine::TypeRegistry& registry);
