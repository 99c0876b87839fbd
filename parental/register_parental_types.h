// Registers the parental area's component types.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterParentalTypes(engine::TypeRegistry& registry);
