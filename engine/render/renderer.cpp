#include "engine/render/renderer.h"

#include "engine/core/stage.h"
#include "engine/core/transform.h"

namespace engine {

int Renderer::EnabledListId() {
  static const int id = Stage::NewEnabledList();
  return id;
}

namespace detail {
uint64_t g_drawPass = 0;
}  // namespace detail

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
  indices.clear();
}

std::shared_ptr<Material> Renderer::material() {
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

}  // namespace engine
