// Registers the physics component types (2D colliders and bodies) that content can place in a
// scene.
#pragma once

namespace engine {
class TypeRegistry;
void RegisterPhysicsTypes(TypeRegistry& registry);
}  // namespace engine
