/*
 * Holds what renderers share: facing matrices, own materials, cached sort points and bounds. The
 * render pass sets the two globals in detail while it draws and zeroes them afterwards; the facing
 * helpers read the camera from there, so outside a pass they fall back to the object's own matrix
 * and a stamp of 0.
 */
#include "engine/render/renderer.h"

#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {

int Renderer::EnabledListId() {
  static const int id = Stage::NewEnabledList();
  return id;
}

namespace detail {
uint64_t g_drawPass = 0;
const Camera* g_drawCamera = nullptr;
}  // namespace detail

const Camera* Renderer::CurrentCamera() {
  return detail::g_drawCamera;
}

Matrix4x4 Renderer::ToWorldFacing(bool facing) const {
  const Camera* camera = facing ? CurrentCamera() : nullptr;
  if (!camera) return transform().localToWorldMatrix();
  return Matrix4x4::TRS(transform().position(), camera->transform().rotation(),
                        transform().lossyScale());
}

// A facing quad's vertices depend on the camera's rotation, so without this part in its stamp the
// pass would keep the old vertices when only the camera turned.
std::uint64_t Renderer::FacingStamp(bool facing) {
  const Camera* camera = facing ? CurrentCamera() : nullptr;
  return camera ? camera->transform().GetChangeStamp() : 0;
}

uint64_t Renderer::CurrentDrawPass() {
  return detail::g_drawPass;
}

Renderer::Renderer() {
  TrackWhileEnabled(EnabledListId());
}

void RenderGeometry::Clear() {
  positions.clear();
  colors.clear();
  uv.clear();
  uv2.clear();
  normals.clear();
  indices.clear();
}

void RenderGeometry::AppendQuad(const Matrix4x4& toWorld, const Vector3 (&corners)[4],
                                const Vector2 (&uvs)[4], Color32 color) {
  // Indices count from the start of the whole geometry: with 8 vertices already there, the quad
  // adds 8, 9, 10, 10, 11, 8.
  auto base = static_cast<uint32_t>(positions.size());
  for (int i = 0; i < 4; ++i) {
    positions.push_back(toWorld.MultiplyPoint3x4(corners[i]));
    colors.push_back(color);
    uv.push_back(uvs[i]);
    uv2.push_back(Vector2::zero());
  }
  for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(base + i);
}

std::shared_ptr<Material> Renderer::material() {
  // Assigning another sharedMaterial after the first call makes the pointers differ, so the next
  // call copies the new one.
  if (!ownMaterial_ || ownMaterial_ != sharedMaterial) {
    ownMaterial_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                  : std::make_shared<Material>(nullptr);
    sharedMaterial = ownMaterial_;
  }
  return ownMaterial_;
}

Vector3 Renderer::SortPoint() const {
  return transform().position();
}

Vector3 Renderer::CachedSortPoint() const {
  return CachedSortPoint(GeometryStamp());
}

Vector3 Renderer::CachedSortPoint(std::uint64_t stamp) const {
  // Zero needs its own test: sortPointStamp_ also starts at 0, and a renderer that cannot tell
  // would otherwise match it and get a point never computed.
  if (stamp == 0 || stamp != sortPointStamp_) {
    sortPoint_ = SortPoint();
    sortPointStamp_ = stamp;
  }
  return sortPoint_;
}

Bounds Renderer::bounds() const {
  RenderGeometry geometry;
  if (!AppendGeometry(geometry) || geometry.positions.empty())
    return Bounds(transform().position(), Vector3());
  // Starts at the first vertex, since a default box would wrongly pull the world origin in.
  Bounds box(geometry.positions.front(), Vector3());
  for (const Vector3& p : geometry.positions) box.Encapsulate(p);
  return box;
}

}  // namespace engine
