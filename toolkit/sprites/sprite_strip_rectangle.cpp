/*
 * Builds a frame either from a page handle or from a page name alone, and resolves the handle to a
 * texture on request.
 */
#include "toolkit/sprites/sprite_strip_rectangle.h"

#include <utility>

SpriteStripRectangle::SpriteStripRectangle(std::shared_ptr<TextureHandle> texture,
                                           const engine::Rect& rectangle,
                                           const engine::Vector2& trimOffset,
                                           const engine::Vector2& trimSize,
                                           std::optional<std::string> spriteAssetName)
    : Texture(std::move(texture)),
      Rectangle(rectangle),
      TrimOffset(trimOffset),
      TrimSize(trimSize),
      SpriteAssetName(std::move(spriteAssetName)) {}

// Texture stays null with this constructor, and SpriteStripRenderer::DrawFromAtlas skips such a
// frame with a warning unless a handle is assigned later.
SpriteStripRectangle::SpriteStripRectangle(std::string textureName, const engine::Rect& rectangle,
                                           const engine::Vector2& trimOffset,
                                           const engine::Vector2& trimSize,
                                           std::optional<std::string> spriteAssetName)
    : TextureName(std::move(textureName)),
      Rectangle(rectangle),
      TrimOffset(trimOffset),
      TrimSize(trimSize),
      SpriteAssetName(std::move(spriteAssetName)) {}

std::shared_ptr<engine::Texture> SpriteStripRectangle::ToTexture() const {
  // The leading :: picks the free function, which the member of the same name would otherwise
  // hide.
  return ::ToTexture(Texture);
}
