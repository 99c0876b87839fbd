// Placeholder meshes for packages: boxes and spheres with normals, in metres, written as
// binary glTF by the engine package writer.
#pragma once

#include <optional>
#include <string>

#include "engine/render/mesh.h"

namespace demo_content {

// "box" (edge `size`) or "sphere" (diameter `size`); none for another name.
std::optional<engine::Mesh> MakePrimitive(const std::string& primitive, float size);

}  // namespace demo_content
