#pragma once

namespace engine {
class TypeRegistry;
}

// The snowy scenes' ambience and camera behaviours.
void RegisterSnowAmbienceTypes(engine::TypeRegistry& registry);
