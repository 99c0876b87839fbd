// The sprite-strip editor's atlas packer: trims each sprite's transparent border, places the
// trimmed images on square pages and stores identical images once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "toolkit/sprite_editor_data/texture_rect_tree_node.h"

namespace SpriteStripEditor::Data::Export {

struct SpriteToPackInfo {
  std::string SpriteName;
  engine::Image Bitmap;
  float Scale = 1.0f;
};

// Where one sprite went. All positions count y from the top, as the strip configuration does.
struct PackedSpriteInfo {
  int TextureIndex = 0;  // page in CreatedTextures
  std::string SpriteName;
  int X = 0;  // trimmed image on the page
  int Y = 0;
  int Width = 0;
  int Height = 0;
  int TrimX = 0;  // offset of the trimmed image inside the sprite image
  int TrimY = 0;
  int TrimWidth = 0;  // the whole sprite image
  int TrimHeight = 0;
  float Scale = 1.0f;
};

struct TexturePackingResult {
  std::vector<engine::Image> CreatedTextures;   // in page order; not uploaded anywhere
  std::vector<PackedSpriteInfo> PackedSprites;  // in packing order: largest image first
};

class TexturePacker {
 public:
  // Packs every sprite onto pages of textureSize x textureSize pixels, transparent white
  // where nothing was placed. The sprites are taken over and their images released as they
  // are packed. None, with an error log, when textureSize is below 1 or a trimmed sprite is
  // wider or higher than a page: such a sprite fits no page at all.
  static std::optional<TexturePackingResult> CreateTexture(
      std::vector<SpriteToPackInfo> spritesToPack, int textureSize);

  // The part of the image to keep, y from the top. The right and bottom edges lie one past
  // the last visible column or row plus one more when the image has a transparent margin
  // there: generous by a pixel, but the trim offset still places the image exactly. An
  // image without visible pixels gives (width, height, 0, 0).
  static IntRect GetTrimBounds(const engine::Image& bitmap);

  // MD5 of the image's size and pixels, in lower-case hex: equal for identical images.
  static std::string GetMd5Hash(const engine::Image& bitmap);
};

}  // namespace SpriteStripEditor::Data::Export
