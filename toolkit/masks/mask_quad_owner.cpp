/*
 * Gives a standalone mask its own material and mesh and takes them back at the end. PrepareQuad
 * can run again without replacing a material that already has the wanted shader, and ReleaseQuad
 * detaches only what this object put there.
 */
#include "toolkit/masks/mask_quad_owner.h"

#include "engine/physics/box_collider_2d.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"

void MaskQuadOwner::PrepareQuad(const char* shaderName, const engine::Vector2& size) {
  if (!material || !material->shader || material->shader->name() != shaderName) {
    material.reset();
    material = std::make_shared<engine::Material>(engine::Shader::Find(shaderName));
    material->name = shaderName;
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->sharedMaterial = material;
  }
  // A new mesh has no vertices yet; the derived mask fills it and hands it to the MeshFilter.
  if (!mesh) mesh = std::make_shared<engine::Mesh>();
  if (engine::BoxCollider2D* collider = boxCollider.get()) {
    collider->size = size;
    collider->offset = engine::Vector2(0, 0);
  }
}

void MaskQuadOwner::ReleaseQuad() {
  // Compared first, so a material that other code has since given the renderer stays in place.
  if (auto* renderer = GetComponent<engine::MeshRenderer>())
    if (material && renderer->sharedMaterial == material) renderer->sharedMaterial.reset();
  if (auto* filter = GetComponent<engine::MeshFilter>())
    if (mesh && filter->sharedMesh == mesh) filter->sharedMesh.reset();
  material.reset();
  mesh.reset();
}
