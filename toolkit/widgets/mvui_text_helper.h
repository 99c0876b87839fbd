// The text engine behind UILabel: measures text in a dynamic font, wraps it into a box
// with a line limit, and prints glyph quads (4 vertices, uvs and colours per visible
// character), aligning each line. Inline colour tags "[RRGGBB]" and "[-]" change the colour
// in mid-line. Texts are UTF-8; a character is one code point.
//
// Main thread only: the operations share static scratch buffers (so that laying out a
// text allocates nothing per glyph once the buffers have grown), which also makes them
// non-reentrant.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/text/font.h"
#include "toolkit/fast_list.h"

class MVUITextHelper {
 public:
  enum class Alignment { Left = 0, Center = 1, Right = 2 };

  // One glyph as the layout reads it. The vertex rectangle is relative to the pen with y
  // up, but given from its top edge downwards: y is the glyph's top, height is minus its
  // height, so yMax() = y + height is its bottom edge. Lines are then laid out from y = 0
  // down, each line's bottom on the bottom of glyph 'j'.
  struct Glyph {
    float vx = 0, vy = 0, vwidth = 0, vheight = 0;
    float ux = 0, uy = 0, uwidth = 0, uheight = 0;
    float advance = 0;
    // Stored rotated in the texture. The engine's atlas never rotates glyphs.
    bool flipped = false;
    float vyMax() const { return vy + vheight; }
  };

  // What the layout needs of a font: a request that puts a text's glyphs at a size and
  // style into the font texture, then one glyph's metrics.
  class GlyphSource {
   public:
    virtual ~GlyphSource() = default;
    virtual void Request(std::string_view text, int size, engine::FontStyle style) = 0;
    // False when the font has no such glyph (or it was not requested).
    virtual bool Get(char32_t ch, int size, engine::FontStyle style, Glyph& out) = 0;
  };

  // The engine's dynamic font as a glyph source.
  class FontGlyphs : public GlyphSource {
   public:
    explicit FontGlyphs(engine::Font& font) : font_(font) {}
    void Request(std::string_view text, int size, engine::FontStyle style) override;
    bool Get(char32_t ch, int size, engine::FontStyle style, Glyph& out) override;

   private:
    engine::Font& font_;
  };

  // The colour premultiplied tag colours are blended from.
  static inline const engine::Color transparentColor{0, 0, 0, 0};

  // The colour of the six hexadecimal digits at offset (alpha 1).
  static engine::Color ParseColor(std::string_view text, size_t offset);
  // RRGGBB, upper case.
  static std::string EncodeColor(const engine::Color& c);
  // The length of the tag at byte index: 3 for "[-]", 8 for a colour tag, else 0.
  static int ParseSymbol(std::string_view text, size_t index);
  // Advances index past a tag there; false when none starts at index.
  static bool ParseSymbol(std::string_view text, size_t& index);
  // As above, and applies the tag to the colour stack (none: the form above).
  static bool ParseSymbol(std::string_view text, size_t& index, FastList<engine::Color>* colors,
                          bool premultiply);
  // The text with every tag removed.
  static std::string StripSymbols(std::string_view text);

  // Shifts the vertices from `first` on for the line's alignment in the line width.
  static void Align(FastList<engine::Vector3>& verts, int first, Alignment alignment, int pen,
                    int lineWidth);
  // A final space (at index 1 or later) becomes a newline; otherwise a newline is appended.
  static void EndLine(std::u32string& s);

  // The extent of the printed text (tags stripped with encoding); (0, 0) without font or
  // text. Lines are `size` high; trailing newlines add nothing.
  static engine::Vector2 CalculatePrintedSize(std::string_view text, GlyphSource* font, int size,
                                              engine::FontStyle style, bool encoding);
  // The code-point index from which the end of the text fits into the line width.
  static int CalculateOffsetToFit(std::string_view text, GlyphSource* font, int size,
                                  engine::FontStyle style, int lineWidth);
  // Wraps the text into width x height (and maxLines when above 0) into finalText. True
  // when the whole text fits; a text cut at the line limit gives false unless maxLines
  // allowed exactly the lines kept.
  static bool WrapText(std::string_view text, GlyphSource* font, int size, engine::FontStyle style,
                       int width, int height, int maxLines, bool encoding, std::string& finalText);
  // Appends the text's glyph quads, starting with the given colour.
  static void Print(std::string_view text, GlyphSource* font, int size, engine::FontStyle style,
                    engine::Color32 color, bool encoding, Alignment alignment, int lineWidth,
                    bool premultiply, FastList<engine::Vector3>& verts,
                    FastList<engine::Vector2>& uvs, FastList<engine::Color32>& cols);
};
