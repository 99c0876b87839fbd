#include "engine/render/sprite_renderer.h"

#include "engine/core/transform.h"

namespace engine {

SpriteRenderer::SpriteRenderer() {
  sharedMaterial = DefaultMaterial();
}

std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() {
  static const std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>(Shader::Find(Shader::kSpriteDefault));
    m->name = "Sprites-Default";
    return m;
  }();
  return material;
}

const Texture* SpriteRenderer::DrawTexture() const {
  return sprite ? sprite->texture().get() : nullptr;
}

bool SpriteRenderer::AppendGeometry(RenderGeometry& out) const {
  if (!sprite || !sprite->texture()) return false;
  Vector2 size = sprite->size();
  float left = -sprite->pivot().x * size.x;
  float bottom = -sprite->pivot().y * size.y;
  float right = left + size.x;
  float top = bottom + size.y;
  if (flipX) {
    left = -left;
    right = -right;
  }
  if (flipY) {
    bottom = -bottom;
    top = -top;
  }
  Matrix4x4 toWorld = transform().localToWorldMatrix();
  Rect uv = sprite->uvRect();
  auto base = static_cast<uint32_t>(out.positions.size());
  const Vector3 corners[4] = {
      {left, bottom, 0}, {left, top, 0}, {right, top, 0}, {right, bottom, 0}};
  const Vector2 uvs[4] = {{uv.xMin(), uv.yMin()},
                          {uv.xMin(), uv.yMax()},
                          {uv.xMax(), uv.yMax()},
                          {uv.xMax(), uv.yMin()}};
  Color32 tint(color);
  for (int i = 0; i < 4; ++i) {
    out.positions.push_back(toWorld.MultiplyPoint3x4(corners[i]));
    out.colors.push_back(tint);
    out.uv.push_back(uvs[i]);
    out.uv2.push_back(Vector2::zero());
  }
  for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) out.indices.push_back(base + i);
  return true;
}

}  // namespace engine
