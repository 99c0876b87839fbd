// MeshRenderer: draws the mesh of the MeshFilter on the same object with its material.
#pragma once

#include <cstdint>

#include "engine/math/matrix4x4.h"
#include "engine/render/renderer.h"

namespace engine {

class Mesh;
class MeshFilter;

class MeshRenderer : public Renderer {
 public:
  // Nothing without a MeshFilter and mesh; a mesh that fails Mesh::IsValid is skipped
  // with one error log per mesh change.
  bool AppendGeometry(RenderGeometry& out) const override;
  Vector3 SortPoint() const override;
  std::uint64_t GeometryStamp() const override;

 private:
  // The object's first MeshFilter, looked up again after its components change.
  MeshFilter* Filter() const;
  // The transform's matrix, computed once per draw pass.
  Matrix4x4 ToWorld() const;
  // The inverse transpose of ToWorld, for normals, also once per draw pass.
  Matrix4x4 NormalsToWorld() const;

  mutable const Mesh* reportedMesh_ = nullptr;
  mutable MeshFilter* filter_ = nullptr;
  mutable uint32_t filterVersion_ = 0;  // components version filter_ belongs to
  mutable Matrix4x4 toWorld_;
  mutable uint64_t toWorldPass_ = 0;           // the draw pass toWorld_ belongs to
  mutable const Mesh* stampedMesh_ = nullptr;  // the mesh ownStamp_ was taken for
  mutable uint64_t ownStamp_ = NextChangeStamp();
  mutable Matrix4x4 normalsToWorld_;
  mutable uint64_t normalsPass_ = 0;
};

}  // namespace engine
