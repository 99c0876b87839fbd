// Registers the component and record types of the application frame and toolkit.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterFrameTypes(engine::TypeRegistry& registry);
