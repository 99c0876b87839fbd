/*
 * Measures, wraps and prints tagged text using glyph metrics read through a GlyphSource. Tag
 * parsing is written once as templates over the character type, so the public UTF-8 calls work on
 * byte indices while the layout methods decode first and work on code points. Measuring, wrapping
 * and printing request their glyphs from the source before reading metrics, one glyph at a time,
 * into the shared mTempChar. Decoded text, stripped text and wrapped output sit in separate static
 * buffers, because one method may hold two of them at once.
 */
#include "toolkit/widgets/mvui_text_helper.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/text/utf8.h"
#include "toolkit/widgets/mvui_math_helper.h"

namespace {

using Glyph = MVUITextHelper::Glyph;

// The colour stack of the print in progress, and the record every glyph lookup reuses.
FastList<engine::Color> mColors;
Glyph mTempChar;

// Scratch buffers shared by the operations (main thread only, none calls another that uses
// the same one while it holds it).
std::u32string& TextBuffer() {
  static std::u32string buffer;
  return buffer;
}
// CalculatePrintedSize strips the text held in TextBuffer into this one, so the two must stay
// distinct.
std::u32string& StripBuffer() {
  static std::u32string buffer;
  return buffer;
}
std::u32string& Builder() {
  static std::u32string buffer;
  return buffer;
}
std::string& Utf8Buffer() {
  static std::string buffer;
  return buffer;
}

// 0x7F is no hexadecimal digit, so a tag holding a non-ASCII character fails the comparison in
// SymbolLength. A plain cast would keep only the low byte, and U+0141 would pass for 'A' (0x41).
char ToAscii(char32_t c) {
  return c < 0x80 ? static_cast<char>(c) : '\x7f';
}

// Reads six characters from offset without a bounds check, so the caller must know they exist.
// "FF8000" gives 255, 128 and 0, each divided by 255.
template <class C>
engine::Color ParseColorAt(std::basic_string_view<C> text, size_t offset) {
  auto pair = [&](size_t i) {
    return (MVUIMathHelper::HexToDecimal(ToAscii(text[i])) << 4) |
           MVUIMathHelper::HexToDecimal(ToAscii(text[i + 1]));
  };
  return engine::Color(pair(offset) / 255.0f, pair(offset + 2) / 255.0f, pair(offset + 4) / 255.0f,
                       1.0f);
}

template <class C>
int SymbolLength(std::basic_string_view<C> text, size_t index) {
  // The shortest tag, "[-]", needs index + 2 to exist; the check also keeps the reads on the next
  // line in range.
  if (index + 2 >= text.size() || text[index] != C('[')) return 0;
  if (text[index + 1] == C('-')) return text[index + 2] == C(']') ? 3 : 0;
  if (index + 7 >= text.size() || text[index + 7] != C(']')) return 0;
  // The digits are validated by a round trip: a bad digit parses as 15 and encodes as 'F', so it
  // differs from the source. "[12345G]" encodes to "12345F" and is rejected. Lower-case letters
  // are raised first, as the encoded form is upper case.
  const std::string encoded = MVUITextHelper::EncodeColor(ParseColorAt(text, index + 1));
  for (size_t i = 0; i < 6; ++i) {
    char c = ToAscii(text[index + 1 + i]);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != encoded[i]) return 0;
  }
  return 8;
}

// Leaves index and the stack untouched when no tag starts at index. A null stack means the tag is
// only skipped, which is how WrapText uses it.
template <class C>
bool ApplySymbol(std::basic_string_view<C> text, size_t& index, FastList<engine::Color>* colors,
                 bool premultiply) {
  const int length = SymbolLength(text, index);
  if (length == 0) return false;
  if (colors) {
    if (length == 3) {
      // The bottom colour is never popped, so surplus "[-]" tags fall back to the base colour and
      // the stack keeps an entry for Print to read.
      if (colors->size > 1) colors->RemoveAt(colors->size - 1);
    } else {
      engine::Color c = ParseColorAt(text, index + 1);
      // A tag carries no alpha of its own; it inherits that of the colour on top of the stack, or
      // 1 when the stack is empty.
      const float a = colors->size > 0 ? (*colors)[colors->size - 1].a : 1.0f;
      c.a = a;
      if (premultiply && a != 1.0f) {
        const engine::Color& t = MVUITextHelper::transparentColor;
        c = engine::Color(t.r + (c.r - t.r) * a, t.g + (c.g - t.g) * a, t.b + (c.b - t.b) * a,
                          t.a + (c.a - t.a) * a);
      }
      colors->Add(c);
    }
  }
  index += static_cast<size_t>(length);
  return true;
}

// The text without tags, into `out`.
void Strip(std::u32string_view text, std::u32string& out) {
  out.assign(text.begin(), text.end());
  // After an erase the same index is tested again, because the following text has moved into it.
  // Stepping on would miss the second tag of "[-][-]x".
  for (size_t i = 0; i < out.size();) {
    if (out[i] == U'[') {
      const int length = SymbolLength(std::u32string_view(out), i);
      if (length > 0) {
        out.erase(i, static_cast<size_t>(length));
        continue;
      }
    }
    ++i;
  }
}

void EncodeInto(std::u32string_view text, std::string& out) {
  out.clear();
  for (char32_t c : text) engine::AppendUtf8(out, c);
}

}  // namespace

void MVUITextHelper::FontGlyphs::Request(std::string_view text, int size, engine::FontStyle style) {
  font_.RequestCharactersInTexture(text, size, style);
}

bool MVUITextHelper::FontGlyphs::Get(char32_t ch, int size, engine::FontStyle style, Glyph& out) {
  const std::optional<engine::CharacterInfo> info = font_.GetCharacterInfo(ch, size, style);
  // out keeps its old contents here, so callers must test the result before using the glyph.
  if (!info) return false;
  // The engine gives both rectangles with y up from their bottom edge.
  out.vx = info->minX;
  // Top edge with a negative height: minY -3 and maxY 9 give vy 9 and vheight -12, so vyMax() is
  // -3, the bottom edge.
  out.vy = info->maxY;
  out.vwidth = info->maxX - info->minX;
  out.vheight = -(info->maxY - info->minY);
  out.ux = info->uvMinX;
  out.uy = info->uvMinY;
  out.uwidth = info->uvMaxX - info->uvMinX;
  out.uheight = info->uvMaxY - info->uvMinY;
  out.advance = info->advance;
  out.flipped = false;
  return true;
}

engine::Color MVUITextHelper::ParseColor(std::string_view text, size_t offset) {
  return ParseColorAt(text, offset);
}

std::string MVUITextHelper::EncodeColor(const engine::Color& c) {
  // The shift drops alpha from the low byte: opaque red packs to 0xFF0000FF and leaves 0xFF0000,
  // printed "FF0000". The unsigned type keeps the sign bit from being copied down when red is 128
  // or more.
  const auto packed = static_cast<uint32_t>(MVUIMathHelper::ColorToInt(c));
  return MVUIMathHelper::DecimalToHex(static_cast<int>(packed >> 8));
}

int MVUITextHelper::ParseSymbol(std::string_view text, size_t index) {
  return SymbolLength(text, index);
}

bool MVUITextHelper::ParseSymbol(std::string_view text, size_t& index) {
  return ApplySymbol(text, index, nullptr, false);
}

bool MVUITextHelper::ParseSymbol(std::string_view text, size_t& index,
                                 FastList<engine::Color>* colors, bool premultiply) {
  return ApplySymbol(text, index, colors, premultiply);
}

std::string MVUITextHelper::StripSymbols(std::string_view text) {
  std::u32string decoded = engine::DecodeUtf8(text);
  std::u32string stripped;
  Strip(decoded, stripped);
  return engine::EncodeUtf8(stripped);
}

// Shifts everything from first to the end of the list, so it must run before the next line's
// vertices are added. pen is the width the line used.
void MVUITextHelper::Align(FastList<engine::Vector3>& verts, int first, Alignment alignment,
                           int pen, int lineWidth) {
  if (alignment == Alignment::Left) return;
  float shift = 0;
  if (alignment == Alignment::Right) {
    shift = static_cast<float>(std::max(0, lineWidth - pen));
  } else {
    // Width 100 and pen 40 shift by 30; width 101 and pen 41 shift by 30 plus the odd-width half,
    // 30.5.
    shift = std::max(0.0f, engine::Mathf::Round(static_cast<float>(lineWidth - pen) * 0.5f));
    if (lineWidth % 2 != 0) shift += 0.5f;
  }
  for (int32_t i = first; i < verts.size; ++i) verts[i].x += shift;
}

// WrapText calls this at its own breaks, so the space that ended the last word does not stay
// behind: "ab " becomes "ab\n", while a lone " " becomes " \n".
void MVUITextHelper::EndLine(std::u32string& s) {
  const size_t i = s.size();
  if (i > 1 && s[i - 1] == U' ')
    s[i - 1] = U'\n';
  else
    s.push_back(U'\n');
}

engine::Vector2 MVUITextHelper::CalculatePrintedSize(std::string_view text, GlyphSource* font,
                                                     int size, engine::FontStyle style,
                                                     bool encoding) {
  if (!font || text.empty()) return engine::Vector2::zero();
  std::u32string& decoded = TextBuffer();
  engine::DecodeUtf8(text, decoded);
  std::u32string_view chars = decoded;
  if (encoding) {
    Strip(decoded, StripBuffer());
    chars = StripBuffer();
    // The source takes UTF-8, so the stripped text is encoded again; this way the tags' own
    // characters are not requested.
    EncodeInto(chars, Utf8Buffer());
    font->Request(Utf8Buffer(), size, style);
  } else {
    font->Request(text, size, style);
  }
  float lineWidth = 0, maxWidth = 0, y = 0;
  engine::Vector2 result = engine::Vector2::zero();
  const auto fsize = static_cast<float>(size);
  for (char32_t ch : chars) {
    if (ch == U'\n') {
      maxWidth = std::max(maxWidth, lineWidth);
      y += fsize;
      lineWidth = 0;
      continue;
    }
    if (ch < U' ') continue;
    if (font->Get(ch, size, style, mTempChar)) lineWidth += mTempChar.advance;
    // Updated on printable characters only, so a newline counts once something follows it.
    // "A\n\nB" at size 20 is 60 high. A character without a glyph adds no width but still gives
    // its line height.
    result = engine::Vector2(std::max(lineWidth, maxWidth), y + fsize);
  }
  return result;
}

// Walks back from the last character, spending the width. With advances of 10, five characters and
// width 25, it stops at offset 2 with -5 left and steps forward to 3, so the last two fit. Tags
// are measured as ordinary characters.
int MVUITextHelper::CalculateOffsetToFit(std::string_view text, GlyphSource* font, int size,
                                         engine::FontStyle style, int lineWidth) {
  if (!font || text.empty() || lineWidth <= 0) return 0;
  font->Request(text, size, style);
  std::u32string& decoded = TextBuffer();
  engine::DecodeUtf8(text, decoded);
  int offset = static_cast<int>(decoded.size());
  int remaining = lineWidth;
  while (offset > 0 && remaining > 0) {
    if (font->Get(decoded[static_cast<size_t>(offset - 1)], size, style, mTempChar))
      remaining -= static_cast<int>(mTempChar.advance);
    --offset;
  }
  // Below zero the last character visited did not fit; at exactly zero it did, and the offset
  // stays.
  if (remaining < 0) ++offset;
  return offset;
}

bool MVUITextHelper::WrapText(std::string_view text, GlyphSource* font, int size,
                              engine::FontStyle style, int width, int height, int maxLines,
                              bool encoding, std::string& finalText) {
  if (width < 1 || height < 1) {
    finalText.clear();
    return false;
  }
  if (maxLines > 0) height = std::min(height, maxLines * size);
  // Whole lines only: height 50 at size 20 holds 2. A size of 0 or less gives a limit of 0, which
  // is refused below.
  const int lineLimit = std::min(maxLines > 0 ? maxLines : 1000000, size > 0 ? height / size : 0);
  if (lineLimit == 0) {
    finalText.clear();
    return false;
  }
  if (font) font->Request(text, size, style);

  std::u32string& chars = TextBuffer();
  engine::DecodeUtf8(text, chars);
  const std::u32string_view view = chars;
  std::u32string& s = Builder();
  s.clear();
  const size_t length = chars.size();
  // Characters from start up to offset are scanned but not yet copied to s; they form the pending
  // word, tags included.
  size_t start = 0, offset = 0;
  int remaining = width;
  char32_t previous = 0;
  bool lineEmpty = true;
  int lineCount = 1;
  bool stopped = false;  // the scan ended at the line limit inside a line

  auto append = [&](size_t from, size_t to) { s.append(view.substr(from, to - from)); };
  auto glyphWidth = [&](char32_t ch) {
    if (font && font->Get(ch, size, style, mTempChar))
      return engine::Mathf::RoundToInt(mTempChar.advance);
    return 0;
  };

  while (offset < length) {
    const char32_t ch = chars[offset];
    if (ch == U'\n') {
      if (lineCount == lineLimit) break;
      if (offset > start)
        append(start, offset + 1);
      else
        s.push_back(U'\n');
      ++lineCount;
      start = offset + 1;
      remaining = width;
      lineEmpty = true;
      previous = 0;
      ++offset;
      continue;
    }
    // A space after a non-space completes the word. Both are copied and start moves past them, but
    // the space itself is still measured below.
    if (previous != U' ' && ch == U' ' && offset > start) {
      append(start, offset + 1);
      lineEmpty = false;
      start = offset + 1;
      previous = ch;
    }
    if (encoding) {
      // A tag takes no width. It stays in the pending run and is copied with it, so finalText
      // keeps its tags.
      size_t at = offset;
      if (ApplySymbol(view, at, nullptr, false)) {
        offset = at;
        continue;
      }
    }
    const int w = glyphWidth(ch);
    remaining -= w;
    if (remaining >= 0) {
      previous = ch;
      ++offset;
      continue;
    }
    if (lineEmpty || lineCount == lineLimit) {
      append(start, offset);
      if (lineCount == lineLimit) {
        ++lineCount;
        stopped = true;
        break;
      }
      ++lineCount;
      EndLine(s);
      lineEmpty = true;
      previous = 0;
      if (ch == U' ') {
        start = offset + 1;
        remaining = width;
      } else {
        start = offset;
        // A word too long for an empty line is split before ch, whose width is already charged to
        // the new line. At width 25 with advances of 10, "abcde" becomes "ab", "cd" and "e".
        remaining = width - w;
      }
      ++offset;
      continue;
    }
    while (start < length && chars[start] == U' ') ++start;
    // Going back to the start of the pending word measures it again on the new line. At width 30
    // with advances of 10, "ab cd" overflows at 'c' and continues from there as "ab\ncd".
    offset = start;
    ++lineCount;
    EndLine(s);
    lineEmpty = true;
    remaining = width;
    previous = 0;
  }
  if (!stopped && start < offset) append(start, offset);
  EncodeInto(s, finalText);
  if (offset >= length) return true;
  // Text is left over here. With maxLines 0 the minimum is 0, so the result is false; a stop
  // inside a line has already pushed lineCount past the limit. A stop at a newline with maxLines 2
  // and both lines filled gives true.
  return lineCount <= std::min(maxLines, lineLimit);
}

void MVUITextHelper::Print(std::string_view text, GlyphSource* font, int size,
                           engine::FontStyle style, engine::Color32 color, bool encoding,
                           Alignment alignment, int lineWidth, bool premultiply,
                           FastList<engine::Vector3>& verts, FastList<engine::Vector2>& uvs,
                           FastList<engine::Color32>& cols) {
  if (!font || text.empty()) return;
  font->Request("j", size, style);
  // The bottom edge of 'j' is the reference that every line's glyphs are placed against; 0 when
  // the font lacks it.
  const float jTop = font->Get(U'j', size, style, mTempChar) ? mTempChar.vyMax() : 0.0f;
  font->Request(text, size, style);

  // The base entry makes the stack non-empty for the whole loop, so reading its last element after
  // a tag is valid.
  mColors.Add(engine::Color(color));
  engine::Color32 current = color;
  int lineStart = verts.size;
  int pen = 0;
  float lineOffset = 0;
  const auto fsize = static_cast<float>(size);

  std::u32string& chars = TextBuffer();
  engine::DecodeUtf8(text, chars);
  const std::u32string_view view = chars;
  for (size_t i = 0; i < chars.size();) {
    const char32_t ch = chars[i];
    if (ch == U'\n') {
      if (alignment != Alignment::Left) {
        // Must come before pen is reset, as pen still holds the finished line's width.
        Align(verts, lineStart, alignment, pen, lineWidth);
        lineStart = verts.size;
      }
      pen = 0;
      lineOffset += fsize;
      ++i;
      continue;
    }
    if (ch < U' ') {
      ++i;
      continue;
    }
    if (encoding) {
      size_t at = i;
      if (ApplySymbol(view, at, &mColors, premultiply)) {
        current = engine::Color32(mColors[mColors.size - 1]);
        i = at;
        continue;
      }
    }
    ++i;
    if (!font->Get(ch, size, style, mTempChar)) continue;
    const Glyph& g = mTempChar;
    const float left = g.vx + static_cast<float>(pen);
    const float right = left + g.vwidth;
    // Despite its name this is the lower edge in y-up space, since vyMax() is the glyph's bottom.
    // At size 20, with 'j' reaching -4 and a glyph from 0 to 10, top is -16 and bottom -6 on the
    // first line.
    const float top = g.vyMax() - jTop - fsize - lineOffset;
    const float bottom = top - g.vheight;
    for (int k = 0; k < 4; ++k) cols.Add(current);
    const float uMin = g.ux, uMax = g.ux + g.uwidth, vMin = g.uy, vMax = g.uy + g.uheight;
    // The uvs follow the vertex order below: right top, left top, left bottom, right bottom. For a
    // flipped glyph, moving along x changes v instead of u.
    if (g.flipped) {
      uvs.Add({uMin, vMax});
      uvs.Add({uMin, vMin});
      uvs.Add({uMax, vMin});
      uvs.Add({uMax, vMax});
    } else {
      uvs.Add({uMax, vMin});
      uvs.Add({uMin, vMin});
      uvs.Add({uMin, vMax});
      uvs.Add({uMax, vMax});
    }
    verts.Add({right, top, 0});
    verts.Add({left, top, 0});
    verts.Add({left, bottom, 0});
    verts.Add({right, bottom, 0});
    pen += static_cast<int>(g.advance);
  }
  // The last line has no newline to trigger its alignment in the loop.
  if (alignment != Alignment::Left && lineStart < verts.size)
    Align(verts, lineStart, alignment, pen, lineWidth);
  // Without this the next print would start on top of this one's colours.
  mColors.Clear();
}
