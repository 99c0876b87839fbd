// Registers every component and record type the content can name, once, at start-up.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterAllTypes(engine::TypeRegistry& registry);
