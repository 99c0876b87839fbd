/*
 * Lays out and wraps text with a made-up font whose glyphs are all 10 wide, so that widths and
 * positions can be worked out by counting characters. Printing emits four vertices, uvs and
 * colours per visible glyph; colour tags change the colour but take no room when encoding is on.
 * The same tag rules are checked for parsing, stripping, measuring and wrapping.
 */
#include "toolkit/widgets/mvui_text_helper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Glyph = MVUITextHelper::Glyph;

// Every printable ASCII character is 10 wide with an advance of 10, 10 high on the
// baseline; 'j' reaches 3 below it. Digits and letters are all there, nothing else is
// missing except '~'.
class FakeFont : public MVUITextHelper::GlyphSource {
 public:
  void Request(std::string_view, int, engine::FontStyle) override { ++requests; }
  bool Get(char32_t ch, int, engine::FontStyle, Glyph& out) override {
    if (ch < U' ' || ch >= U'~') return false;
    out = Glyph{};
    out.vx = 0;
    out.vy = 10;
    out.vwidth = 10;
    // The height is negative because the quad runs down from vy: 10 - 10 ends on the baseline, and
    // 'j' with -13 ends at -3.
    out.vheight = -10;
    if (ch == U'j') out.vheight = -13;
    out.uwidth = 0.1f;
    out.uheight = 0.1f;
    out.advance = 10;
    return true;
  }
  int requests = 0;
};

struct Printed {
  FastList<engine::Vector3> v;
  FastList<engine::Vector2> u;
  FastList<engine::Color32> c;
};

// Prints at size 10 in the base colour (9, 9, 9), which no tag in these tests uses, so a coloured
// glyph can be told from an uncoloured one.
Printed Print(const std::string& text, bool encoding,
              MVUITextHelper::Alignment alignment = MVUITextHelper::Alignment::Left,
              int lineWidth = 0) {
  FakeFont font;
  Printed p;
  MVUITextHelper::Print(text, &font, 10, engine::FontStyle::Normal, engine::Color32(9, 9, 9, 255),
                        encoding, alignment, lineWidth, false, p.v, p.u, p.c);
  return p;
}

TEST(MVUITextHelperTest, ColourTagsColourTheirTextAndDrawNothing) {
  Printed p = Print("[ff0000]re[-]d", true);
  // Only r, e and d are drawn. Vertices 0 to 7 belong to the tagged pair, and 8 to 11 to the d
  // after the colour is popped.
  ASSERT_EQ(p.v.size, 3 * 4);
  EXPECT_EQ(p.c[0], engine::Color32(255, 0, 0, 255));
  EXPECT_EQ(p.c[7], engine::Color32(255, 0, 0, 255));
  EXPECT_EQ(p.c[8], engine::Color32(9, 9, 9, 255));
  // The pen does not move over a tag: the third glyph starts at 20.
  EXPECT_FLOAT_EQ(p.v[9].x, 20);

  // "[-]" on the base colour alone changes nothing and draws nothing.
  p = Print("[-]a", true);
  ASSERT_EQ(p.v.size, 4);
  EXPECT_EQ(p.c[0], engine::Color32(9, 9, 9, 255));
}

TEST(MVUITextHelperTest, WhatIsNotATagPrintsAsText) {
  struct Case {
    std::string text;
    bool encoding;
    int quads;
  } cases[] = {
      {"[12345]", true, 7},  {"[GGGGGG]", true, 8}, {"[ff0000]", false, 8},
      {"[ff0000]", true, 0}, {"[-]", false, 3},     {"[zz]x", true, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(Print(c.text, c.encoding).v.size, c.quads * 4) << c.text;
  // The return value is the length of the tag at that index, 0 if there is none. A full colour tag
  // is 8 long: two brackets and six digits.
  EXPECT_EQ(MVUITextHelper::ParseSymbol("[GGGGGG]", 0), 0);
  EXPECT_EQ(MVUITextHelper::ParseSymbol("[aBcDeF]", 0), 8);
  EXPECT_EQ(MVUITextHelper::StripSymbols("a[ff0000]b[-]c[12]"), "abc[12]");
}

TEST(MVUITextHelperTest, PremultipliedTagsCarryTheCurrentAlpha) {
  FakeFont font;
  Printed p;
  MVUITextHelper::Print("[ff0000]a", &font, 10, engine::FontStyle::Normal,
                        engine::Color32(0, 0, 0, 128), true, MVUITextHelper::Alignment::Left, 0,
                        true, p.v, p.u, p.c);
  ASSERT_EQ(p.c.size, 4);
  // The tag sets red to 255 and takes over alpha 128, so premultiplying gives 255 * 128 / 255 =
  // 128. Alpha is scaled by the same factor: 128 * 128 / 255 is about 64.
  EXPECT_EQ(p.c[0].r, 128);
  EXPECT_EQ(p.c[0].a, 64);
}

// A line break replaces the space it falls on, and a word wider than the line is split. Reaching
// maxLines still counts as fitting, but running out of height does not: at height 10 only "one"
// has room and the result is false.
TEST(MVUITextHelperTest, WrapText) {
  struct Case {
    std::string text;
    int width, height, maxLines;
    std::string wrapped;
    bool fits;
  } cases[] = {
      {"aaa bbb", 50, 100, 0, "aaa\nbbb", true},
      {"abcdefgh", 30, 100, 0, "abc\ndef\ngh", true},
      {"one\ntwo", 100, 100, 1, "one", true},
      {"one\ntwo", 100, 10, 0, "one", false},
      {"one", 100, 9, 0, "", false},
      {"one", 0, 100, 0, "", false},
      {"aaa bbb ccc", 40, 20, 0, "aaa\nbbb ", false},
      {"[ff0000]aaa", 30, 100, 0, "[ff0000]aaa", true},
  };
  FakeFont font;
  for (const Case& c : cases) {
    // The old content shows that the output is overwritten even when nothing fits.
    std::string out = "stale";
    const bool fits = MVUITextHelper::WrapText(c.text, &font, 10, engine::FontStyle::Normal,
                                               c.width, c.height, c.maxLines, true, out);
    EXPECT_EQ(out, c.wrapped) << c.text << " in " << c.width;
    EXPECT_EQ(fits, c.fits) << c.text << " in " << c.width;
  }
  // Without encoding the tag is measured: it no longer fits on one line.
  std::string out;
  MVUITextHelper::WrapText("[-]aa", &font, 10, engine::FontStyle::Normal, 30, 100, 0, false, out);
  EXPECT_EQ(out, "[-]\naa");
}

TEST(MVUITextHelperTest, WrapTerminatesAndKeepsEveryCharacterOnTinyWidths) {
  FakeFont font;
  const std::string text = "a bb  ccc\n\ndddd e [ff0000]ff[-] g";
  // Widths below 10 cannot hold a single glyph, yet wrapping must still move on and emit each one.
  // The huge height keeps the text from being cut short.
  for (int width = 1; width < 60; ++width) {
    std::string out;
    MVUITextHelper::WrapText(text, &font, 10, engine::FontStyle::Normal, width, 100000, 0, true,
                             out);
    // Spaces and newlines are left out of the comparison, since wrapping may turn one into the
    // other.
    std::string kept, all;
    for (char c : out)
      if (c != ' ' && c != '\n') kept += c;
    for (char c : text)
      if (c != ' ' && c != '\n') all += c;
    EXPECT_EQ(kept, all) << "width " << width;
  }
}

TEST(MVUITextHelperTest, PrintedSizeAndAlignment) {
  FakeFont font;
  auto size = [&](const std::string& s) {
    return MVUITextHelper::CalculatePrintedSize(s, &font, 10, engine::FontStyle::Normal, true);
  };
  // A trailing newline adds no height, and text made only of newlines measures zero.
  EXPECT_EQ(size("ab\n"), engine::Vector2(20, 10));
  EXPECT_EQ(size("ab\ncde"), engine::Vector2(30, 20));
  EXPECT_EQ(size("\n\n"), engine::Vector2(0, 0));
  EXPECT_EQ(size("[ff0000]ab[-]"), engine::Vector2(20, 10));

  // Centre: a line 3 or 5 short in an odd width moves by 2.5 either way.
  for (int shortBy : {3, 5}) {
    FastList<engine::Vector3> v;
    v.Add(engine::Vector3(0, 0, 0));
    MVUITextHelper::Align(v, 0, MVUITextHelper::Alignment::Center, 10, 10 + shortBy);
    EXPECT_FLOAT_EQ(v[0].x, 2.5f) << shortBy;
  }
  Printed p = Print("ab", false, MVUITextHelper::Alignment::Right, 50);
  // The two glyphs are 20 wide, so right alignment in 50 shifts the line by 30.
  EXPECT_FLOAT_EQ(p.v[1].x, 30);  // left edge of 'a'
  // Lines run down from y = 0, each `size` high, on the bottom of 'j'.
  p = Print("a\nb", false);
  // The first line's bottom is placed at -10, where the lowest point of a 'j' would be. An 'a'
  // ends 3 above that, at -7, with its top at 3, and the second line is 10 lower.
  EXPECT_FLOAT_EQ(p.v[0].y, -7);
  EXPECT_FLOAT_EQ(p.v[2].y, 3);
  EXPECT_FLOAT_EQ(p.v[4].y, -17);
  // A width of 25 holds two whole glyphs, so four of the six characters have to be skipped.
  EXPECT_EQ(
      MVUITextHelper::CalculateOffsetToFit("abcdef", &font, 10, engine::FontStyle::Normal, 25), 4);
}

}  // namespace
