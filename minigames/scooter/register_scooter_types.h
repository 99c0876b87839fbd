#pragma once

namespace engine {
class TypeRegistry;
}

// The snowy game's scooter ride.
void RegisterScooterTypes(engine::TypeRegistry& registry);
