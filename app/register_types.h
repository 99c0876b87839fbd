// Registers every component and record type the content can name, and every asset
// loader, once, at start-up. Tests that play the app's scenes call the same two.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterAllTypes(engine::TypeRegistry& registry);
// Texture, sprite, sound and animator-controller loaders for the packed resources and
// the packages.
void RegisterAllLoaders();
