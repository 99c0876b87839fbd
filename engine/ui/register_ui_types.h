// Registers the screen-space UI component types (canvases, rectangles, graphics and
// controls) with their scene fields, so scenes and templates can build canvases.
#pragma once

namespace engine {
class TypeRegistry;
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace engine
