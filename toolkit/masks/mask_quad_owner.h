// MaskQuadOwner: the behaviour under the standalone writable masks, which draw through their
// object's own MeshFilter and MeshRenderer with a material and a quad that they own.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class BoxCollider2D;
}

class MaskQuadOwner : public engine::Behaviour {
 public:
  // Fitted to the mask at start, when the object has one.
  engine::Ref<engine::BoxCollider2D> boxCollider;
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::Material> material;

 protected:
  // Makes a new material of `shaderName`, given to the object's mesh renderer, unless the
  // material already has that shader; makes the mesh when missing; fits the collider to
  // `size` at offset (0, 0).
  void PrepareQuad(const char* shaderName, const engine::Vector2& size);
  // Takes material and mesh back from the object's renderer and filter and releases them.
  void ReleaseQuad();
};
