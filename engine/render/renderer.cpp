#include "engine/render/renderer.h"

#include "engine/core/transform.h"

namespace engine {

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
