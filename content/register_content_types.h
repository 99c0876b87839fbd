// Registers the component and record types of content delivery.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterContentTypes(engine::TypeRegistry& registry);
