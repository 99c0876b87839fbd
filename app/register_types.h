// Registers every component and record type the content can name, and every asset
// loader, once, at start-up. Tests that play the app's scenes call the same two.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterAllTypes(engine::TypeRegistry& registry);
// Texture, sprite and sound loaders for the packed resources and the packages (the
// animator registers its controller loaders with its types).
void RegisterAllLoaders();
