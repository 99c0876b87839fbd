// Mesh and material assets. Meshes are glTF 2.0 binary files (.glb): the first primitive of
// the first mesh, with POSITION and optionally NORMAL, TEXCOORD_0, COLOR_0 and indices;
// glTF's right-handed frame becomes ours by negating z (and reversing the winding). Images
// inside a .glb are refused: textures come from our materials. Materials are JSON:
//   {"shader": "Lit/Diffuse", "color": [1, 0.5, 0, 1], "texture": {"asset": "Snow"},
//    "renderQueue": 2000}
// (only "shader" is required; the texture is an asset of the same package). Packages
// list them with manifest types "Mesh" and "Material"; scene fields MeshFilter.sharedMesh
// and MeshRenderer.sharedMaterial read {"asset": "name"} through these loaders. Call
// RegisterMeshLoaders once at start.
//
// The .glb bytes are downloaded content: every length, offset, index and nesting depth
// is checked before use, and a file that fails any check loads nothing, with the reason.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetContext;
class Material;
class Mesh;

// The most vertices (and, separately, indices) a mesh asset may have.
inline constexpr size_t kMaxMeshVertices = size_t{1} << 22;

std::shared_ptr<Mesh> ReadGlbMesh(std::span<const uint8_t> bytes, const std::string& name,
                                  std::string& error);
// The mesh as a .glb file ReadGlbMesh reads back equal (positions, normals, uv, colours,
// triangles); empty when the mesh is not valid.
std::vector<uint8_t> WriteGlbMesh(const Mesh& mesh);

// Textures are looked up in `assets` (may be null: then a texture reference is an error).
std::shared_ptr<Material> ReadMaterialJson(std::string_view text, const std::string& name,
                                           AssetContext* assets, std::string& error);

void RegisterMeshLoaders();

}  // namespace engine
