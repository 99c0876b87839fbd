// MeshRenderer: draws the mesh of the MeshFilter on the same object with its material.
#pragma once

#include "engine/render/renderer.h"

namespace engine {

class Mesh;

class MeshRenderer : public Renderer {
 public:
  // Nothing without a MeshFilter and mesh; a mesh that fails Mesh::IsValid is skipped
  // with one error log per mesh change.
  bool AppendGeometry(RenderGeometry& out) const override;
  Vector3 SortPoint() const override;

 private:
  mutable const Mesh* reportedMesh_ = nullptr;
};

}  // namespace engine
