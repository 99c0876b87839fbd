// Registers the component types of the widget toolkit (lifecycle and layers, windows,
// buttons and their effects, loading leaves, the text label) with their scene fields and
// the methods their animations call.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterWidgetTypes(engine::TypeRegistry& registry);
