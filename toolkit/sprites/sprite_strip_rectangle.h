// SpriteStripRectangle: one frame of a sprite strip: its place on an atlas page (2048 x 2048
// space, y from the bottom), how it was trimmed, or the frame's own image in a package.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"
#include "toolkit/sprites/texture_handle.h"

class SpriteStripRectangle {
 public:
  // Side of the atlas space: the strip configuration places frames in it whatever the
  // page's real size, and the renderer maps them back through it.
  static constexpr float kAtlasSpace = 2048.0f;

  SpriteStripRectangle() = default;
  SpriteStripRectangle(std::shared_ptr<TextureHandle> texture, const engine::Rect& rectangle,
                       const engine::Vector2& trimOffset, const engine::Vector2& trimSize,
                       std::optional<std::string> spriteAssetName);
  SpriteStripRectangle(std::string textureName, const engine::Rect& rectangle,
                       const engine::Vector2& trimOffset, const engine::Vector2& trimSize,
                       std::optional<std::string> spriteAssetName);

  // The atlas page, or none (package frames have none).
  std::shared_ptr<TextureHandle> Texture;
  std::string TextureName;
  float FrameRate = 0;
  engine::Rect Rectangle;
  // Offset of the stored image inside the untrimmed frame, from its top-left corner.
  engine::Vector2 TrimOffset;
  // Size of the untrimmed frame.
  engine::Vector2 TrimSize;
  // Path of the frame's own image, relative to the package folder.
  std::optional<std::string> SpriteAssetName;

  float Width() const { return Rectangle.width; }
  float Height() const { return Rectangle.height; }

  explicit operator engine::Rect() const { return Rectangle; }
  // The atlas texture (loaded if needed), none without a handle.
  std::shared_ptr<engine::Texture> ToTexture() const;
};
