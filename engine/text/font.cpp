#include "engine/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/event.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/text/utf8.h"

namespace engine {

namespace {

// Clear texels between glyphs, so that filtered sampling never bleeds a neighbour in.
constexpr int kPadding = 1;
constexpr Color32 kClear(255, 255, 255, 0);

uint64_t KeyOf(char32_t codePoint, int size, FontStyle style) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(size)) << 24) |
         (static_cast<uint64_t>(style) << 21) | (codePoint & 0x1FFFFF);
}

bool WantsBold(FontStyle s) {
  return s == FontStyle::Bold || s == FontStyle::BoldItalic;
}
bool WantsItalic(FontStyle s) {
  return s == FontStyle::Italic || s == FontStyle::BoldItalic;
}

// Rows of glyphs ("shelves") stacked from the bottom of a square. The top shelf may still
// grow taller, since nothing lies above it.
class ShelfPacker {
 public:
  explicit ShelfPacker(int size) : size_(size) {}
  int size() const { return size_; }

  bool Insert(int w, int h, int& x, int& y) {
    if (w > size_ || h > size_) return false;
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
      if (h <= s.height && s.x + w <= size_ && (!best || s.height < best->height)) best = &s;
    }
    if (!best && !shelves_.empty()) {
      Shelf& top = shelves_.back();
      if (top.x + w <= size_ && top.y + h <= size_) {
        top.height = std::max(top.height, h);
        nextY_ = top.y + top.height + kPadding;
        best = &top;
      }
    }
    if (!best) {
      if (nextY_ + h > size_) return false;
      shelves_.push_back({nextY_, h, 0});
      nextY_ += h + kPadding;
      best = &shelves_.back();
    }
    x = best->x;
    y = best->y;
    best->x += w + kPadding;
    return true;
  }

 private:
  struct Shelf {
    int y;
    int height;
    int x;
  };
  int size_;
  int nextY_ = 0;
  std::vector<Shelf> shelves_;
};

struct Glyph {
  uint64_t key = 0;
  char32_t codePoint = 0;
  int size = 0;
  FontStyle style = FontStyle::Normal;
  uint32_t index = 0;
  // Bitmap placement from FreeType: left and top edges relative to the pen, y up.
  int left = 0, top = 0, width = 0, height = 0;
  float advance = 0;
  // Bottom-left texel in the atlas.
  int x = 0, y = 0;
};

}  // namespace

struct Font::Impl {
  std::string name;
  std::vector<uint8_t> bytes;  // FreeType reads the face from here for the font's lifetime
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int currentSize = 0;
  std::unordered_map<uint64_t, Glyph> glyphs;
  std::unordered_set<uint64_t> tooLarge;  // logged once each
  // Glyphs of a request that alone overfilled the largest atlas. Asking for them again finds
  // them "there" until the next rebuild, so that a label printing such a text every frame
  // does not rebuild the atlas every frame.
  std::unordered_set<uint64_t> leftOut;
  ShelfPacker packer{kInitialAtlasSize};
  Image atlas{kInitialAtlasSize, kInitialAtlasSize, kClear};
  uint64_t version = 0;
  Event<Font&> rebuilt{"the font texture rebuilt notice"};
  std::u32string scratch;  // decoded request text, kept to spare an allocation per frame

  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  bool SetSize(int size) {
    if (size == currentSize) return true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
    currentSize = size;
    return true;
  }

  enum class Outcome { Drawn, TooLarge, Failed };

  // Leaves the coverage bitmap in face->glyph and fills the glyph's metrics. A glyph that
  // could never fit into the atlas is refused before FreeType allocates its bitmap, so a
  // huge size costs nothing.
  Outcome Rasterise(Glyph& g) {
    if (!SetSize(g.size)) return Outcome::Failed;
    if (FT_Load_Glyph(face, g.index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
      return Outcome::Failed;
    }
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return Outcome::Failed;
    if (WantsItalic(g.style) && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) {
      FT_GlyphSlot_Oblique(slot);
    }
    if (WantsBold(g.style) && !(face->style_flags & FT_STYLE_FLAG_BOLD)) {
      FT_GlyphSlot_Embolden(slot);
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const FT_Pos limit = static_cast<FT_Pos>(kMaxAtlasSize - 2) * 64;
    if (box.xMax - box.xMin > limit || box.yMax - box.yMin > limit) return Outcome::TooLarge;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return Outcome::Failed;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(slot->bitmap.width);
    g.height = static_cast<int>(slot->bitmap.rows);
    if (g.width == 0 || g.height == 0) g.width = g.height = 0;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    if (g.width > kMaxAtlasSize || g.height > kMaxAtlasSize) return Outcome::TooLarge;
    return Outcome::Drawn;
  }

  // Copies the bitmap last rasterised for g to its place, top row of the bitmap uppermost.
  void Blit(const Glyph& g) {
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int size = atlas.width();
    Color32* pixels = atlas.data();
    for (int r = 0; r < g.height; ++r) {
      const unsigned char* src =
          bm.pitch >= 0 ? bm.buffer + r * bm.pitch : bm.buffer + (g.height - 1 - r) * -bm.pitch;
      Color32* dst = pixels + static_cast<size_t>(g.y + g.height - 1 - r) * size + g.x;
      for (int c = 0; c < g.width; ++c) {
        uint8_t a = bm.pixel_mode == FT_PIXEL_MODE_MONO
                        ? (((src[c >> 3] >> (7 - (c & 7))) & 1) ? 255 : 0)
                        : src[c];
        dst[c] = Color32(255, 255, 255, a);
      }
    }
  }

  // Places every glyph with pixels or fails; glyphs must come tallest first.
  static bool TryPack(std::vector<Glyph>& list, ShelfPacker& packer) {
    for (Glyph& g : list) {
      if (!packer.Insert(g.width, g.height, g.x, g.y)) return false;
    }
    return true;
  }

  // Repacks the atlas so that it holds the glyphs already there plus `pending`, growing it
  // as needed; at the largest size, keeps only the glyphs of the current request.
  void Rebuild(std::vector<Glyph> pending, const std::unordered_set<uint64_t>& requested) {
    leftOut.clear();
    std::vector<Glyph> all;
    for (const auto& [key, g] : glyphs) {
      if (g.width > 0) all.push_back(g);
    }
    all.insert(all.end(), std::make_move_iterator(pending.begin()),
               std::make_move_iterator(pending.end()));
    auto tallestFirst = [](const Glyph& a, const Glyph& b) {
      if (a.height != b.height) return a.height > b.height;
      if (a.width != b.width) return a.width > b.width;
      return a.key < b.key;
    };
    std::sort(all.begin(), all.end(), tallestFirst);

    auto packFrom = [&](std::vector<Glyph>& list, int start) -> std::optional<ShelfPacker> {
      for (int s = start; s <= kMaxAtlasSize; s *= 2) {
        ShelfPacker p(s);
        if (TryPack(list, p)) return p;
      }
      return std::nullopt;
    };

    std::optional<ShelfPacker> packed = packFrom(all, packer.size());
    if (!packed) {
      std::vector<Glyph> kept;
      for (Glyph& g : all) {
        if (requested.count(g.key)) kept.push_back(g);
      }
      all = std::move(kept);
      // Stays at the largest size: the glyphs just dropped are likely to be asked for again.
      packed = packFrom(all, kMaxAtlasSize);
      if (!packed) {
        // Even this one request is too much for the largest atlas: keep what fits.
        ShelfPacker p(kMaxAtlasSize);
        std::vector<Glyph> fitting;
        for (Glyph& g : all) {
          if (p.Insert(g.width, g.height, g.x, g.y)) {
            fitting.push_back(g);
          } else {
            leftOut.insert(g.key);
          }
        }
        Log::Error("Font " + name + ": the glyph atlas is full; " +
                   std::to_string(all.size() - fitting.size()) + " characters were left out");
        all = std::move(fitting);
        packed = p;
      }
    }

    packer = *packed;
    atlas = Image(packer.size(), packer.size(), kClear);
    for (auto it = glyphs.begin(); it != glyphs.end();) {
      it = it->second.width > 0 ? glyphs.erase(it) : std::next(it);
    }
    for (Glyph& g : all) {
      if (Rasterise(g) != Outcome::Drawn) continue;
      Blit(g);
      glyphs.emplace(g.key, g);
    }
    ++version;
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Font file not found: " + path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) {
    Log::Error("Font file could not be read: " + path);
    return nullptr;
  }
  return LoadFromMemory(std::filesystem::path(path).stem().string(), std::move(bytes));
}

std::shared_ptr<Font> Font::LoadFromMemory(std::string name, std::vector<uint8_t> bytes) {
  auto impl = std::make_unique<Impl>();
  impl->name = std::move(name);
  impl->bytes = std::move(bytes);
  if (FT_Init_FreeType(&impl->library) != 0) {
    impl->library = nullptr;
    Log::Error("Font " + impl->name + ": FreeType could not start");
    return nullptr;
  }
  FT_Error error = FT_New_Memory_Face(impl->library, impl->bytes.data(),
                                      static_cast<FT_Long>(impl->bytes.size()), 0, &impl->face);
  if (error != 0) {
    impl->face = nullptr;
    Log::Error("Font " + impl->name +
               ": not a readable TrueType or OpenType font (FreeType error " +
               std::to_string(error) + ")");
    return nullptr;
  }
  if (!FT_IS_SCALABLE(impl->face)) {
    Log::Error("Font " + impl->name + ": the face has no scalable outlines");
    return nullptr;
  }
  return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::shared_ptr<Font> Font::Default() {
  // Never destroyed: it would otherwise be released after FreeType at exit.
  static auto* const font = new std::shared_ptr<Font>(Load(kDefaultFontPath));
  return *font;
}

const std::string& Font::name() const {
  return impl_->name;
}

void Font::RequestCharactersInTexture(std::string_view text, int size, FontStyle style) {
  if (size < 1) return;
  Impl& m = *impl_;
  // Layout asks for a text's glyphs every time it measures or prints, so the common case,
  // everything already there, must not allocate.
  DecodeUtf8(text, m.scratch);
  const bool allThere = std::all_of(m.scratch.begin(), m.scratch.end(), [&](char32_t cp) {
    const uint64_t key = KeyOf(cp, size, style);
    return m.glyphs.count(key) || m.tooLarge.count(key) || m.leftOut.count(key) ||
           FT_Get_Char_Index(m.face, cp) == 0;
  });
  if (allThere) return;

  std::unordered_set<uint64_t> requested;
  std::vector<Glyph> pending;
  bool drawn = false;
  for (char32_t cp : m.scratch) {  // no listener runs before the loop ends
    const uint64_t key = KeyOf(cp, size, style);
    if (requested.count(key)) continue;
    const FT_UInt index = FT_Get_Char_Index(m.face, cp);
    if (index == 0) continue;
    requested.insert(key);
    if (m.glyphs.count(key) || m.tooLarge.count(key) || m.leftOut.count(key)) continue;
    Glyph g;
    g.key = key;
    g.codePoint = cp;
    g.size = size;
    g.style = style;
    g.index = index;
    const Impl::Outcome outcome = m.Rasterise(g);
    if (outcome == Impl::Outcome::Failed) continue;
    if (outcome == Impl::Outcome::TooLarge) {
      m.tooLarge.insert(key);
      Log::Error("Font " + m.name + ": a character at size " + std::to_string(size) +
                 " is larger than the glyph atlas");
    } else if (g.width == 0) {
      m.glyphs.emplace(key, g);
    } else if (pending.empty() && m.packer.Insert(g.width, g.height, g.x, g.y)) {
      m.Blit(g);
      m.glyphs.emplace(key, g);
      drawn = true;
    } else {
      pending.push_back(g);
    }
  }
  if (pending.empty()) {
    if (drawn) ++m.version;
    return;
  }
  m.Rebuild(std::move(pending), requested);

  m.rebuilt.Invoke(*this);
}

std::optional<CharacterInfo> Font::GetCharacterInfo(char32_t codePoint, int size,
                                                    FontStyle style) const {
  auto it = impl_->glyphs.find(KeyOf(codePoint, size, style));
  if (it == impl_->glyphs.end()) return std::nullopt;
  const Glyph& g = it->second;
  CharacterInfo info;
  info.codePoint = codePoint;
  info.size = size;
  info.style = style;
  info.advance = g.advance;
  if (g.width > 0) {
    const float atlasSize = static_cast<float>(impl_->atlas.width());
    info.minX = static_cast<float>(g.left);
    info.maxX = static_cast<float>(g.left + g.width);
    info.maxY = static_cast<float>(g.top);
    info.minY = static_cast<float>(g.top - g.height);
    info.uvMinX = static_cast<float>(g.x) / atlasSize;
    info.uvMaxX = static_cast<float>(g.x + g.width) / atlasSize;
    info.uvMinY = static_cast<float>(g.y) / atlasSize;
    info.uvMaxY = static_cast<float>(g.y + g.height) / atlasSize;
  }
  return info;
}

float Font::GetKerning(char32_t left, char32_t right, int size) const {
  Impl& m = *impl_;
  if (size < 1 || !FT_HAS_KERNING(m.face) || !m.SetSize(size)) return 0;
  FT_Vector delta{0, 0};
  if (FT_Get_Kerning(m.face, FT_Get_Char_Index(m.face, left), FT_Get_Char_Index(m.face, right),
                     FT_KERNING_DEFAULT, &delta) != 0) {
    return 0;
  }
  return static_cast<float>(delta.x) / 64.0f;
}

float Font::GetAscent(int size) const {
  if (size < 1 || !impl_->SetSize(size)) return 0;
  return static_cast<float>(impl_->face->size->metrics.ascender) / 64.0f;
}

float Font::GetDescent(int size) const {
  if (size < 1 || !impl_->SetSize(size)) return 0;
  return static_cast<float>(impl_->face->size->metrics.descender) / 64.0f;
}

float Font::GetLineHeight(int size) const {
  if (size < 1 || !impl_->SetSize(size)) return 0;
  return static_cast<float>(impl_->face->size->metrics.height) / 64.0f;
}

int Font::AddTextureRebuiltListener(std::function<void(Font&)> listener) {
  return impl_->rebuilt.Add(std::move(listener));
}

int Font::AddTextureRebuiltListener(const Object& owner, std::function<void(Font&)> listener) {
  return impl_->rebuilt.Add(owner, std::move(listener));
}

void Font::RemoveTextureRebuiltListener(int id) {
  impl_->rebuilt.Remove(id);
}

const Image& Font::atlas() const {
  return impl_->atlas;
}

uint64_t Font::atlasVersion() const {
  return impl_->version;
}

}  // namespace engine
