// GlyphMeasure: text measured from one font at one size and style, the way every text in
// the engine and the app lays out its glyphs: each glyph moves the pen by its advance, and
// every pair of neighbouring code points by the font's kerning (also around a glyph the
// font lacks, which draws nothing and has no advance). Line breaking is not its business:
// each text component keeps its own wrap rules and measures with this.
//
// Glyph metrics exist only for requested glyphs: call Request (or the font's
// RequestCharactersInTexture) with the text first, and again after the font's atlas was
// rebuilt. The font must outlive the measure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/text/font.h"
#include "engine/text/utf8.h"

namespace engine {

class GlyphMeasure {
 public:
  GlyphMeasure(Font& font, int size, FontStyle style = FontStyle::Normal)
      : font_(&font), size_(size), style_(style) {}

  Font& font() const { return *font_; }
  int size() const { return size_; }
  FontStyle style() const { return style_; }

  // Puts the text's glyphs into the font's atlas (see Font::RequestCharactersInTexture).
  void Request(std::string_view utf8) const {
    font_->RequestCharactersInTexture(utf8, size_, style_);
  }

  // Line metrics in pixels: ascent above the baseline (positive), descent as the y of the
  // lowest extent (negative), baseline-to-baseline distance.
  float ascent() const { return font_->GetAscent(size_); }
  float descent() const { return font_->GetDescent(size_); }
  float lineHeight() const { return font_->GetLineHeight(size_); }
  // The baseline that centres the glyphs' extent (ascent to descent) on `centerY`.
  float CenteredBaseline(float centerY) const { return centerY - (ascent() + descent()) / 2; }

  // None when the glyph is not in the atlas at this size and style.
  std::optional<CharacterInfo> Glyph(char32_t codePoint) const {
    return font_->GetCharacterInfo(codePoint, size_, style_);
  }
  // The pen movement from `previous` (0: the start of a line) across `codePoint`.
  float Advance(char32_t previous, char32_t codePoint) const {
    float kerning = previous ? font_->GetKerning(previous, codePoint, size_) : 0.0f;
    auto info = Glyph(codePoint);
    return kerning + (info ? info->advance : 0.0f);
  }

  // The width of a line: where the pen ends, starting at 0.
  float Width(std::u32string_view codePoints) const {
    return ForEachGlyph(codePoints, [](char32_t, const CharacterInfo&, float) {});
  }
  float Width(std::string_view utf8) const { return Width(DecodeUtf8(utf8)); }

  // Calls visit(codePoint, glyph, penX) for each glyph of the line the font has, with the
  // pen where that glyph's origin lies (0 at the line's start); returns the line's width.
  template <class Visit>
  float ForEachGlyph(std::u32string_view codePoints, Visit&& visit) const {
    float pen = 0;
    char32_t previous = 0;
    for (char32_t code : codePoints) {
      if (previous) pen += font_->GetKerning(previous, code, size_);
      previous = code;
      auto info = Glyph(code);
      if (!info) continue;
      visit(code, *info, pen);
      pen += info->advance;
    }
    return pen;
  }

 private:
  Font* font_;
  int size_;
  FontStyle style_;
};

}  // namespace engine
