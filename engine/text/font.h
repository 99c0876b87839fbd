// A scalable font (TrueType or OpenType, read with FreeType) with a dynamic glyph atlas:
// text asks for its glyphs at a size and style, then reads each glyph's metrics and place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/render/image.h"

namespace engine {

class Object;

// Bold and italic are synthesised (outline emboldening, oblique shear) when the face itself
// is not bold or italic; a bold face asked for bold is drawn as it is.
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// One glyph at a size and style as it lies in the atlas. The vertex rectangle is in pixels
// relative to the pen on the baseline, x right and y up (minY is negative for descenders).
// The uv rectangle follows the same orientation, v = 0 being the atlas's bottom row:
// (uvMinX, uvMinY) belongs to the corner (minX, minY) and (uvMaxX, uvMaxY) to (maxX, maxY).
// A glyph with no pixels (a space) has an empty rectangle and only an advance.
struct CharacterInfo {
  char32_t codePoint = 0;
  int size = 0;
  FontStyle style = FontStyle::Normal;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  float uvMinX = 0, uvMaxX = 0, uvMinY = 0, uvMaxY = 0;
  float advance = 0;

  float width() const { return maxX - minX; }
  float height() const { return maxY - minY; }
};

// Main thread only. The atlas is one square image per font that starts at kInitialAtlasSize
// and doubles up to kMaxAtlasSize. When a request does not fit, the atlas is repacked
// (larger if need be) and every glyph is drawn again at a new place; subscribers of the
// rebuilt notice must then fetch their glyphs' uvs again. When even the largest atlas cannot
// hold everything, only the glyphs of the current request are kept: the others read as
// missing until they are requested again. A single request too large for that atlas keeps
// what fits and logs an error; the rest stay missing until the atlas is rebuilt again.
class Font {
 public:
  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr int kInitialAtlasSize = 256;
  static constexpr int kMaxAtlasSize = 2048;

  // None, after an error log, when the file cannot be read or is not a font.
  static std::shared_ptr<Font> Load(const std::string& path);
  static std::shared_ptr<Font> LoadFromMemory(std::string name, std::vector<uint8_t> bytes);
  // The engine's default font (DejaVu Sans), loaded once and kept for the life of the
  // process: labels without a font of their own ask for it at every layout and draw, and
  // they must all see one atlas.
  static std::shared_ptr<Font> Default();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The file name without extension, or the name given to LoadFromMemory.
  const std::string& name() const;

  // Puts every glyph of the UTF-8 text at the size (pixels) and style into the atlas.
  // Glyphs already there cost nothing; characters the face lacks are left out; a size
  // below 1 requests nothing. May fire the rebuilt notice before it returns.
  void RequestCharactersInTexture(std::string_view text, int size,
                                  FontStyle style = FontStyle::Normal);
  // None unless the glyph was requested at this size and style and is still in the atlas.
  std::optional<CharacterInfo> GetCharacterInfo(char32_t codePoint, int size,
                                                FontStyle style = FontStyle::Normal) const;

  // Pen adjustment between two characters in pixels (negative draws them closer); 0 when
  // the face has no kerning table.
  float GetKerning(char32_t left, char32_t right, int size) const;
  // Line metrics in pixels at a size: ascent above the baseline (positive), descent as the
  // y of the lowest extent (negative), and the baseline-to-baseline distance.
  float GetAscent(int size) const;
  float GetDescent(int size) const;
  float GetLineHeight(int size) const;

  // The callback runs inside the request that rebuilt the atlas; it may request glyphs
  // and add or remove listeners, but must not release the last reference to the font.
  // Returns an id for RemoveTextureRebuiltListener; with an owner, the listener is dropped
  // once the owner is destroyed (see Event).
  int AddTextureRebuiltListener(std::function<void(Font&)> listener);
  int AddTextureRebuiltListener(const Object& owner, std::function<void(Font&)> listener);
  void RemoveTextureRebuiltListener(int id);

  // White pixels whose alpha is the glyph coverage. The texture and material made from it
  // belong to the render device, which re-uploads when atlasVersion() has changed.
  const Image& atlas() const;
  // Increases on every change of the atlas pixels or size.
  uint64_t atlasVersion() const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

template <>
struct AssetTraits<Font> {
  static constexpr const char* kind = "font";
  static std::string NameOf(const Font& f) { return f.name(); }
};

}  // namespace engine
