/*
 * Turns a sprite into one world-space quad and reports through a stamp when that quad may have
 * changed. AppendGeometry builds the quad afresh from the public fields, while GeometryStamp
 * compares those fields with the copies it took last, so a changed field is noticed only when the
 * stamp is next asked for.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {

SpriteRenderer::SpriteRenderer() {
  sharedMaterial = DefaultMaterial();
}

std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() {
  // Built on first use and then shared, so editing this material affects each renderer that still
  // uses it.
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

std::uint64_t SpriteRenderer::GeometryStamp() const {
  if (sprite.get() != stampedSprite_ || color != stampedColor_ || flipX != stampedFlipX_ ||
      flipY != stampedFlipY_ || billboard != stampedBillboard_) {
    stampedBillboard_ = billboard;
    stampedSprite_ = sprite.get();
    stampedColor_ = color;
    stampedFlipX_ = flipX;
    stampedFlipY_ = flipY;
    ownStamp_ = NextChangeStamp();
  }
  return std::max({ownStamp_, transform().GetChangeStamp(), FacingStamp(billboard)});
}

bool SpriteRenderer::AppendGeometry(RenderGeometry& out) const {
  if (!sprite || !sprite->texture()) return false;
  Vector2 size = sprite->size();
  float left = -sprite->pivot().x * size.x;
  float bottom = -sprite->pivot().y * size.y;
  float right = left + size.x;
  float top = bottom + size.y;
  // With width 2 and pivot x 0, left 0 and right 2 become 0 and -2. The uvs stay with their
  // corners, so the image mirrors around the pivot.
  if (flipX) {
    left = -left;
    right = -right;
  }
  if (flipY) {
    bottom = -bottom;
    top = -top;
  }
  Matrix4x4 toWorld = ToWorldFacing(billboard);
  Rect uv = sprite->uvRect();
  const Vector3 corners[4] = {
      {left, bottom, 0}, {left, top, 0}, {right, top, 0}, {right, bottom, 0}};
  const Vector2 uvs[4] = {{uv.xMin(), uv.yMin()},
                          {uv.xMin(), uv.yMax()},
                          {uv.xMax(), uv.yMax()},
                          {uv.xMax(), uv.yMin()}};
  out.AppendQuad(toWorld, corners, uvs, Color32(color));
  return true;
}

}  // namespace engine
