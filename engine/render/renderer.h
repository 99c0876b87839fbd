// Renderer: the base of every component the render pass draws. A renderer gives a
// material, an optional texture in place of the material's main texture, and its
// geometry in world space; the pass sorts and batches them per camera.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/change_stamp.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"

namespace engine {

class Camera;

// World-space triangles a renderer appends for one draw.
struct RenderGeometry {
  std::vector<Vector3> positions;
  std::vector<Color32> colors;
  std::vector<Vector2> uv;
  std::vector<Vector2> uv2;
  // World-space unit normals. Only renderers of lit surfaces write them, so the array may
  // be shorter than positions: a renderer that writes them first pads it (kDefaultNormal),
  // and the devices take kDefaultNormal for the vertices past its end.
  std::vector<Vector3> normals;
  std::vector<uint32_t> indices;  // relative to the whole geometry

  // Facing the default camera, which looks along +z.
  static constexpr Vector3 kDefaultNormal = Vector3(0, 0, -1);

  size_t vertexCount() const { return positions.size(); }
  void Clear();
  // Two triangles (0, 1, 2 and 2, 3, 0) over the corners taken to world space, all of one
  // colour and without a second uv set.
  void AppendQuad(const Matrix4x4& toWorld, const Vector3 (&corners)[4], const Vector2 (&uvs)[4],
                  Color32 color);
};

class Renderer : public Behaviour {
 public:
  Renderer();

  // Within one render queue, lower orders draw first (further back), before distance.
  int sortingOrder = 0;

  // The material shared with other renderers; none draws nothing.
  std::shared_ptr<Material> sharedMaterial;
  // This renderer's own material: a copy of the shared one, made at the first call and
  // used from then on, so changes reach this renderer alone.
  std::shared_ptr<Material> material();

  // Used by the render pass.
  virtual const Material* DrawMaterial() const { return sharedMaterial.get(); }
  virtual const Texture* DrawTexture() const { return nullptr; }
  // Appends this renderer's triangles; false when it has nothing to draw.
  virtual bool AppendGeometry(RenderGeometry& out) const = 0;
  // The point whose distance from the camera orders transparent draws.
  virtual Vector3 SortPoint() const;
  // Differs from every earlier reading whenever AppendGeometry or SortPoint may give
  // something else (see NextChangeStamp); 0 when the renderer cannot tell, and then the
  // pass asks for its geometry in every frame. An override must cover everything those
  // two read: the transform, the mesh or sprite, colours, flips.
  virtual std::uint64_t GeometryStamp() const { return 0; }
  // SortPoint, computed again only when GeometryStamp moves.
  Vector3 CachedSortPoint() const;
  // The same, for a GeometryStamp the caller has just read.
  Vector3 CachedSortPoint(std::uint64_t stamp) const;
  // The world-space box of what AppendGeometry would draw now; an empty box at the
  // object's position when it draws nothing.
  Bounds bounds() const;

  // The stage's enabled list of renderers (see Stage::EnabledList).
  static int EnabledListId();

  // Non-zero while the render pass draws the cameras' views, different for each frame:
  // no transform moves meanwhile, so a renderer may keep what it computed from its
  // transform for the rest of the pass.
  static uint64_t CurrentDrawPass();
  // The camera whose view the pass is drawing; none outside the pass.
  static const Camera* CurrentCamera();

 protected:
  // The object's local-to-world matrix, or with `facing` (and a camera drawing) the same
  // position and scale turned to the drawing camera's rotation, so that a quad in the
  // local x-y plane faces a perspective camera from every side.
  Matrix4x4 ToWorldFacing(bool facing) const;
  // GeometryStamp's part for a facing renderer: the drawing camera's transform stamp.
  static std::uint64_t FacingStamp(bool facing);

 private:
  std::shared_ptr<Material> ownMaterial_;
  mutable Vector3 sortPoint_;
  mutable std::uint64_t sortPointStamp_ = 0;
};

}  // namespace engine
