/*
 * Packs sprites into atlas pages and records where each one went. CreateTexture trims every sprite
 * and gives up if one cannot fit a page, then works from the largest image to the smallest. An MD5
 * key finds repeats, which reuse the earlier placement; any other sprite gets a leaf from the
 * first page tree with room, and its trimmed pixels are copied there. Images store the bottom row
 * first while rectangles count from the top, so RowFromTopVisible and CopyBlock flip y.
 */
#include "toolkit/sprite_editor_data/texture_packer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>

#include "engine/core/log.h"

namespace SpriteStripEditor::Data::Export {

namespace {

const engine::Color32 kPageFill(255, 255, 255, 0);

// Rows are stored bottom first; the packer speaks of rows from the top.
bool RowFromTopVisible(const engine::Image& image, int row) {
  // With a height of 8, row 0 from the top is stored as row 7.
  const engine::Color32* pixels = image.data() + static_cast<size_t>(image.height() - 1 - row) *
                                                     static_cast<size_t>(image.width());
  for (int x = 0; x < image.width(); ++x) {
    if (pixels[x].a > 0) return true;
  }
  return false;
}

bool ColumnVisible(const engine::Image& image, int column) {
  for (int y = 0; y < image.height(); ++y) {
    if (image.data()[static_cast<size_t>(y) * image.width() + column].a > 0) return true;
  }
  return false;
}

// MD5 over a byte stream: Update gathers 64-byte blocks and runs Transform on each full one, and
// HexDigest pads and finishes. HexDigest changes the state, so call it once per object, after the
// last Update.
class Md5 {
 public:
  void Update(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      block_[blockSize_++] = data[i];
      if (blockSize_ == 64) {
        Transform();
        blockSize_ = 0;
      }
    }
    length_ += size;
  }

  std::string HexDigest() {
    // Taken before padding, because Update also counts the padding bytes in length_.
    const uint64_t bits = length_ * 8;
    const uint8_t pad = 0x80;
    Update(&pad, 1);
    // Zeros run up to byte 56 of a block, leaving 8 bytes for the length. After 12 bytes of input
    // and the 0x80, 43 zeros follow; after 60 bytes, 3 zeros fill the block and 56 more go into
    // the next.
    const uint8_t zero = 0;
    while (blockSize_ != 56) Update(&zero, 1);
    uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    Update(lengthBytes, 8);
    static const char* kHex = "0123456789abcdef";
    std::string hex;
    for (uint32_t word : state_) {
      for (int i = 0; i < 4; ++i) {
        // Lowest byte first: a word 0x67452301 prints as 01234567.
        const uint8_t byte = static_cast<uint8_t>(word >> (8 * i));
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
      }
    }
    return hex;
  }

 private:
  static uint32_t Rotate(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

  void Transform() {
    static const std::array<uint32_t, 64> kSine = [] {
      std::array<uint32_t, 64> table{};
      for (int i = 0; i < 64; ++i) {
        table[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
      }
      return table;
    }();
    static const int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                   5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                   4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                   6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
      m[i] = static_cast<uint32_t>(block_[i * 4]) |
             (static_cast<uint32_t>(block_[i * 4 + 1]) << 8) |
             (static_cast<uint32_t>(block_[i * 4 + 2]) << 16) |
             (static_cast<uint32_t>(block_[i * 4 + 3]) << 24);
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      // The old d is saved because it becomes a, and a is overwritten last because the line for b
      // still needs it.
      const uint32_t next = d;
      d = c;
      c = b;
      b = b + Rotate(a + f + kSine[i] + m[g], kShift[i]);
      a = next;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
  }

  std::array<uint32_t, 4> state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  uint8_t block_[64] = {};
  size_t blockSize_ = 0;
  uint64_t length_ = 0;
};

struct Page {
  engine::Image image;
  // Held by pointer, so nodes keep their address when the vector of pages grows.
  std::unique_ptr<TextureRectTreeNode> root;
};

Page OpenPage(int textureSize) {
  return {engine::Image(textureSize, textureSize, kPageFill),
          std::make_unique<TextureRectTreeNode>(IntRect{0, 0, textureSize, textureSize})};
}

// Copies the trimmed area; both rectangles count rows from the top.
void CopyBlock(const engine::Image& source, const IntRect& from, engine::Image& page,
               const IntRect& to) {
  for (int row = 0; row < from.Height; ++row) {
    const engine::Color32* sourceRow =
        source.data() + static_cast<size_t>(source.height() - 1 - (from.Y + row)) * source.width() +
        from.X;
    engine::Color32* pageRow =
        page.data() + static_cast<size_t>(page.height() - 1 - (to.Y + row)) * page.width() + to.X;
    std::memcpy(pageRow, sourceRow, sizeof(engine::Color32) * static_cast<size_t>(from.Width));
  }
}

}  // namespace

IntRect TexturePacker::GetTrimBounds(const engine::Image& bitmap) {
  const int w = bitmap.empty() ? 0 : bitmap.width();
  const int h = bitmap.empty() ? 0 : bitmap.height();
  IntRect bounds;

  // Stays at w when no column is visible, which makes Width 0 and skips the right-hand scan.
  bounds.X = w;
  for (int column = 0; column < w; ++column) {
    if (ColumnVisible(bitmap, column)) {
      bounds.X = column;
      break;
    }
  }
  bounds.Width = w - bounds.X;
  if (bounds.Width >= 1) {
    // Scans inward, and each transparent column sets Width to include itself, so the last one met
    // stays in. With w = 10 and columns 2 to 5 visible, columns 9 to 6 are passed and Width ends
    // at 7 - 2 = 5, covering 2 to 6.
    for (int column = w - 1; column >= 0 && !ColumnVisible(bitmap, column); --column) {
      bounds.Width = column + 1 - bounds.X;
    }
  }

  bounds.Y = h;
  for (int row = 0; row < h; ++row) {
    if (RowFromTopVisible(bitmap, row)) {
      bounds.Y = row;
      break;
    }
  }
  bounds.Height = h - bounds.Y;
  if (bounds.Height >= 1) {
    for (int row = h - 1; row >= 0 && !RowFromTopVisible(bitmap, row); --row) {
      bounds.Height = row + 1 - bounds.Y;
    }
  }
  return bounds;
}

std::string TexturePacker::GetMd5Hash(const engine::Image& bitmap) {
  Md5 md5;
  uint8_t size[8];
  const uint32_t w = static_cast<uint32_t>(bitmap.width());
  const uint32_t h = static_cast<uint32_t>(bitmap.height());
  for (int i = 0; i < 4; ++i) {
    size[i] = static_cast<uint8_t>(w >> (8 * i));
    size[4 + i] = static_cast<uint8_t>(h >> (8 * i));
  }
  // The size is hashed first, so a 2 x 3 and a 3 x 2 image with the same pixel sequence are fed in
  // as different data.
  md5.Update(size, sizeof size);
  for (const engine::Color32& pixel : bitmap.GetPixels32()) {
    // Colour counts even where alpha is 0, so images that look alike but differ there are packed
    // separately.
    const uint8_t bytes[4] = {pixel.r, pixel.g, pixel.b, pixel.a};
    md5.Update(bytes, 4);
  }
  return md5.HexDigest();
}

std::optional<TexturePackingResult> TexturePacker::CreateTexture(
    std::vector<SpriteToPackInfo> spritesToPack, int textureSize) {
  if (textureSize < 1) {
    engine::Log::Error("Texture packing failed: invalid page size " + std::to_string(textureSize));
    return std::nullopt;
  }
  std::vector<IntRect> trims;
  trims.reserve(spritesToPack.size());
  for (const SpriteToPackInfo& sprite : spritesToPack) {
    trims.push_back(GetTrimBounds(sprite.Bitmap));
    if (trims.back().Width > textureSize || trims.back().Height > textureSize) {
      engine::Log::Error("Texture packing failed: sprite " + sprite.SpriteName + " (" +
                         std::to_string(trims.back().Width) + " x " +
                         std::to_string(trims.back().Height) +
                         " after trimming) is larger than a " + std::to_string(textureSize) +
                         " x " + std::to_string(textureSize) + " page");
      return std::nullopt;
    }
  }

  // 64-bit, as the product can pass the int range: 50000 x 50000 is 2500000000.
  auto area = [](const engine::Image& image) {
    return image.empty() ? int64_t{0} : int64_t{image.width()} * image.height();
  };
  std::vector<size_t> order(spritesToPack.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorts by untrimmed area; equal areas keep their input order, so the same input gives the same
  // layout.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return area(spritesToPack[a].Bitmap) > area(spritesToPack[b].Bitmap);
  });

  std::vector<Page> pages;
  // Opened up front, so even an empty sprite list yields one blank page.
  pages.push_back(OpenPage(textureSize));
  TexturePackingResult result;
  std::map<std::string, size_t> packedByKey;  // key -> index in PackedSprites

  for (size_t index : order) {
    SpriteToPackInfo& sprite = spritesToPack[index];
    const std::string key = GetMd5Hash(sprite.Bitmap);
    if (auto found = packedByKey.find(key); found != packedByKey.end()) {
      PackedSpriteInfo repeat = result.PackedSprites[found->second];
      repeat.SpriteName = sprite.SpriteName;
      repeat.Scale = 1.0f;
      result.PackedSprites.push_back(std::move(repeat));
      sprite.Bitmap = engine::Image();
      continue;
    }

    const IntRect& trim = trims[index];
    TextureRectTreeNode* node = nullptr;
    size_t pageIndex = 0;
    // Tries the pages in order and opens a new one when none has room. This ends because every
    // trim was checked against textureSize, so a fresh page can hold it. The increment also runs
    // after a success, so a hit on page 0 leaves pageIndex at 1 until it is stepped back.
    for (; node == nullptr; ++pageIndex) {
      if (pageIndex == pages.size()) pages.push_back(OpenPage(textureSize));
      node = pages[pageIndex].root->Insert(trim.Width, trim.Height);
    }
    --pageIndex;

    if (trim.Width < 1 || trim.Height < 1) {
      engine::Log::Warning("Detected empty sprite: " + sprite.SpriteName);
    } else {
      CopyBlock(sprite.Bitmap, trim, pages[pageIndex].image, node->Rectangle());
    }

    PackedSpriteInfo packed;
    packed.TextureIndex = static_cast<int>(pageIndex);
    packed.SpriteName = sprite.SpriteName;
    packed.X = node->Rectangle().X;
    packed.Y = node->Rectangle().Y;
    packed.Width = node->Rectangle().Width;
    packed.Height = node->Rectangle().Height;
    packed.TrimX = trim.X;
    packed.TrimY = trim.Y;
    packed.TrimWidth = sprite.Bitmap.empty() ? 0 : sprite.Bitmap.width();
    packed.TrimHeight = sprite.Bitmap.empty() ? 0 : sprite.Bitmap.height();
    packed.Scale = sprite.Scale;
    // The size before push_back is the new record's index; unlike a pointer, an index stays valid
    // when the vector reallocates.
    packedByKey.emplace(key, result.PackedSprites.size());
    result.PackedSprites.push_back(std::move(packed));
    // Released only now, since the record above reads the full image size.
    sprite.Bitmap = engine::Image();
  }

  for (Page& page : pages) result.CreatedTextures.push_back(std::move(page.image));
  return result;
}

}  // namespace SpriteStripEditor::Data::Export
