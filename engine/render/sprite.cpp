/*
 * Builds sprites from a texture and a pixel rect, and works out the rect's texture coordinates on
 * demand from the texture's size.
 */
#include "engine/render/sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture_ = std::move(texture);
  sprite->rect_ = rect;
  sprite->pivot_ = pivot;
  sprite->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  if (sprite->texture_) sprite->name = sprite->texture_->name;
  return sprite;
}

Rect Sprite::uvRect() const {
  // A texture with no width or height also gets the empty rect, which keeps the divisions below
  // from dividing by zero.
  if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return Rect();
  float w = static_cast<float>(texture_->width());
  float h = static_cast<float>(texture_->height());
  return Rect(rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h);
}

}  // namespace engine
