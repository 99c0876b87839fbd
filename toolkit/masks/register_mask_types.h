// Registers the writable mask component types (the three mask versions and TestMask) with
// their scene fields. WritableMaskRenderer2 inherits the fields of SpriteStripRenderer,
// which RegisterSpriteTypes registers.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterMaskTypes(engine::TypeRegistry& registry);
