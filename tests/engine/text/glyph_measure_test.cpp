#include "engine/text/glyph_measure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/font.h"

using namespace engine;

namespace {

class GlyphMeasureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Font::Load(Font::kDefaultFontPath);
    ASSERT_TRUE(font);
  }
  std::shared_ptr<Font> font;
};

TEST_F(GlyphMeasureTest, ThePenMovesByAdvanceAndKerning) {
  GlyphMeasure measure(*font, 32);
  measure.Request("AVx");
  const float a = measure.Glyph(U'A')->advance, v = measure.Glyph(U'V')->advance;
  const float kerning = font->GetKerning(U'A', U'V', 32);
  ASSERT_LT(kerning, 0);  // the pair that shows kerning at work

  std::vector<float> pens;
  float width = measure.ForEachGlyph(
      U"AV", [&](char32_t, const CharacterInfo&, float pen) { pens.push_back(pen); });
  EXPECT_EQ(pens, (std::vector<float>{0, a + kerning}));
  EXPECT_FLOAT_EQ(width, a + kerning + v);
  EXPECT_FLOAT_EQ(measure.Width(std::string_view("AV")), width);  // UTF-8 in, the same width
  EXPECT_FLOAT_EQ(measure.Advance(U'A', U'V'), kerning + v);
  EXPECT_FLOAT_EQ(measure.Advance(0, U'A'), a);
}

TEST_F(GlyphMeasureTest, MissingGlyphsDrawNothingAndTakeNoRoom) {
  GlyphMeasure measure(*font, 20);
  measure.Request("ab");
  // U+E000 is a private-use code point DejaVu Sans lacks; "c" was never requested.
  std::vector<char32_t> drawn;
  float width = measure.ForEachGlyph(
      U"a\uE000cb", [&](char32_t code, const CharacterInfo&, float) { drawn.push_back(code); });
  EXPECT_EQ(drawn, (std::vector<char32_t>{U'a', U'b'}));
  EXPECT_FLOAT_EQ(width, measure.Width(U"ab"));
  EXPECT_EQ(measure.Width(U""), 0);
}

TEST_F(GlyphMeasureTest, LineMetricsAndTheCentredBaseline) {
  GlyphMeasure measure(*font, 40);
  EXPECT_GT(measure.ascent(), 0);
  EXPECT_LT(measure.descent(), 0);
  EXPECT_GT(measure.lineHeight(), 0);
  // Centred: the extent from descent to ascent sits evenly around the centre line.
  float baseline = measure.CenteredBaseline(100);
  EXPECT_FLOAT_EQ((baseline + measure.ascent()) - 100, 100 - (baseline + measure.descent()));
}

}  // namespace
