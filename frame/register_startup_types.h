// Registers the start-up steps and their canvases, the export records, the splash screen,
// the error panel, the parental gate and the small controls and screen adjusters.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterStartupTypes(engine::TypeRegistry& registry);
