/*
 * Loads real DejaVu faces and checks glyph metrics, the texture atlas that glyphs are drawn into,
 * and font loading. Most tests request characters first, then look up their info and, where pixels
 * matter, read them back through the uv rectangle. The atlas is shared by sizes and styles and may
 * be rebuilt by a request, so uv values taken earlier can go stale while pen metrics stay the
 * same. Listener and log counts show how often a rebuild or a refusal happened.
 */
#include "engine/text/font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/text/utf8.h"

namespace {

using engine::CharacterInfo;
using engine::Font;
using engine::FontStyle;

// A face that is bold already, used to check that asking it for Bold adds no second emboldening.
const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The glyph's texels, bottom row first, read through its uv rectangle.
struct Block {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
  // Compares width, height and texels, so equal bytes in a different shape do not count as the
  // same glyph.
  bool operator==(const Block&) const = default;
};

// Turns uv edges back into texel edges by multiplying with the atlas size: 0.25 in a 512 texel
// atlas is column 128. Rounding matters because a product just under 128 would be cut to 127. The
// width serves for both axes, which relies on a square atlas. The info must come from the current
// atlas, since after a rebuild old uv values point at other texels.
Block ReadGlyph(const Font& font, const CharacterInfo& info) {
  const engine::Image& atlas = font.atlas();
  const float size = static_cast<float>(atlas.width());
  const int x0 = static_cast<int>(std::lround(info.uvMinX * size));
  const int x1 = static_cast<int>(std::lround(info.uvMaxX * size));
  const int y0 = static_cast<int>(std::lround(info.uvMinY * size));
  const int y1 = static_cast<int>(std::lround(info.uvMaxY * size));
  Block b{x1 - x0, y1 - y0, {}};
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) b.alpha.push_back(atlas.GetPixel(x, y).a);
  }
  return b;
}

// Sums the alpha of one row, with row 0 at the bottom. The row is not range checked, so callers
// must know that the block has it.
int RowCoverage(const Block& b, int row) {
  int sum = 0;
  for (int x = 0; x < b.width; ++x) sum += b.alpha[row * b.width + x];
  return sum;
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Font::Load(Font::kDefaultFontPath);
    ASSERT_NE(font, nullptr);
  }
  // Fails the test but still returns a default CharacterInfo when the glyph is absent, so the
  // caller can go on without a null check. The character must have been requested at this size and
  // style before.
  CharacterInfo Info(char32_t c, int size, FontStyle style = FontStyle::Normal) {
    auto info = font->GetCharacterInfo(c, size, style);
    EXPECT_TRUE(info.has_value()) << static_cast<uint32_t>(c) << " at " << size;
    return info.value_or(CharacterInfo{});
  }
  std::shared_ptr<Font> font;
};

TEST_F(FontTest, GlyphMetricsArePenRelativeWithYUp) {
  font->RequestCharactersInTexture("Wig T", 32);
  const CharacterInfo w = Info(U'W', 32), i = Info(U'i', 32), g = Info(U'g', 32);
  const CharacterInfo space = Info(U' ', 32);

  EXPECT_GT(w.advance, i.advance);
  EXPECT_GT(i.advance, 0);
  EXPECT_LT(w.minX, w.maxX);
  EXPECT_GT(w.maxY, 20);  // a capital stands about 23 px above the baseline at 32 px
  EXPECT_NEAR(w.minY, 0, 1);
  EXPECT_LT(g.minY, -3);  // the descender reaches below the baseline
  EXPECT_GT(g.maxY, 0);
  EXPECT_GT(space.advance, 0);
  // A space moves the pen but has an empty box, so it has no texels to read.
  EXPECT_EQ(space.width(), 0);
  EXPECT_EQ(space.height(), 0);

  const float atlasSize = static_cast<float>(font->atlas().width());
  for (const CharacterInfo& c : {w, i, g}) {
    EXPECT_GE(c.uvMinX, 0);
    EXPECT_LE(c.uvMaxX, 1);
    EXPECT_GE(c.uvMinY, 0);
    EXPECT_LE(c.uvMaxY, 1);
    // One texel per pixel: the uv extent scaled by the atlas size must equal the glyph's box, or
    // text would be drawn stretched.
    EXPECT_FLOAT_EQ((c.uvMaxX - c.uvMinX) * atlasSize, c.width());
    EXPECT_FLOAT_EQ((c.uvMaxY - c.uvMinY) * atlasSize, c.height());
  }

  EXPECT_GT(font->GetAscent(32), 0);
  EXPECT_LT(font->GetDescent(32), 0);
  // Descent is negative, so subtracting it adds its depth; the final 1 leaves a pixel of slack.
  EXPECT_GE(font->GetLineHeight(32), font->GetAscent(32) - font->GetDescent(32) - 1);
  EXPECT_LT(font->GetKerning(U'A', U'V', 32), 0);
  EXPECT_EQ(font->GetKerning(U'A', U'V', 0), 0);
}

TEST_F(FontTest, AtlasHoldsWhiteCoverageWithTheGlyphTopAtHigherV) {
  font->RequestCharactersInTexture("T", 64);
  const CharacterInfo t = Info(U'T', 64);
  const Block b = ReadGlyph(*font, t);
  ASSERT_GT(b.height, 4);
  // The crossbar is the top of the glyph; the bottom rows hold only the stem.
  EXPECT_GT(RowCoverage(b, b.height - 1), 3 * RowCoverage(b, 0));
  // Without this, an empty bottom row would let the three-to-one comparison above pass with zero
  // on its right side.
  EXPECT_GT(RowCoverage(b, 0), 0);
  // Texels without ink are white too; coverage lives in alpha alone.
  for (const engine::Color32& p : font->atlas().GetPixels32()) {
    ASSERT_EQ(p.r, 255);
    ASSERT_EQ(p.g, 255);
    ASSERT_EQ(p.b, 255);
  }
}

TEST_F(FontTest, RequestingGlyphsAgainChangesNothing) {
  font->RequestCharactersInTexture("Hello", 24);
  const uint64_t version = font->atlasVersion();
  const CharacterInfo before = Info(U'H', 24);
  font->RequestCharactersInTexture("Hello", 24);
  // The same letters in another order add no glyph, so the version must stay put.
  font->RequestCharactersInTexture("olleH", 24);
  EXPECT_EQ(font->atlasVersion(), version);
  EXPECT_EQ(Info(U'H', 24).uvMinX, before.uvMinX);
  EXPECT_EQ(Info(U'H', 24).uvMinY, before.uvMinY);

  // Size is part of what identifies a glyph, so the same word one pixel larger is new work for the
  // atlas.
  font->RequestCharactersInTexture("Hello", 25);
  EXPECT_GT(font->atlasVersion(), version);
}

TEST_F(FontTest, UnrequestedAndMissingCharactersHaveNoInfo) {
  // The face has no glyph for U+4E00, so even after a request its lookup gives nothing.
  font->RequestCharactersInTexture("a\u4E00", 20);
  EXPECT_FALSE(font->GetCharacterInfo(U'b', 20).has_value());
  // Size and style must match exactly; there is no fallback to a nearby size or to the normal
  // style.
  EXPECT_FALSE(font->GetCharacterInfo(U'a', 21).has_value());
  EXPECT_FALSE(font->GetCharacterInfo(U'a', 20, FontStyle::Bold).has_value());
  EXPECT_FALSE(font->GetCharacterInfo(U'\u4E00', 20).has_value());

  const uint64_t version = font->atlasVersion();
  // Sizes of zero and below are ignored and leave the atlas version alone.
  font->RequestCharactersInTexture("abc", 0);
  font->RequestCharactersInTexture("abc", -4);
  EXPECT_EQ(font->atlasVersion(), version);
}

TEST_F(FontTest, AGlyphLargerThanTheLargestAtlasIsRefusedOnce) {
  engine::LogCapture logs;
  // Only the console output is silenced; the capture still receives the messages counted below.
  engine::Log::SetStderr(false);
  font->RequestCharactersInTexture("W", 100000);
  font->RequestCharactersInTexture("W", 100000);
  engine::Log::SetStderr(true);
  EXPECT_FALSE(font->GetCharacterInfo(U'W', 100000).has_value());
  EXPECT_EQ(logs.Count(engine::LogType::Error), 1);
  // The refusal comes without growing the atlas, so a hopeless request costs no texture memory.
  EXPECT_EQ(font->atlas().width(), Font::kInitialAtlasSize);
}

TEST_F(FontTest, InvalidUtf8RequestsTheReplacementCharacter) {
  // The byte FF can never occur in UTF-8, so it decodes to U+FFFD between x and y. The escape ends
  // there because y is not a hex digit.
  font->RequestCharactersInTexture("x\xFFy", 20);
  EXPECT_TRUE(font->GetCharacterInfo(U'\uFFFD', 20).has_value());
  EXPECT_TRUE(font->GetCharacterInfo(U'x', 20).has_value());
  EXPECT_TRUE(font->GetCharacterInfo(U'y', 20).has_value());
}

TEST_F(FontTest, GrowthRedrawsEveryGlyphAndNotifiesOncePerRebuild) {
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  int notices = 0;
  std::vector<int> sizesSeen;
  // The listener sees the atlas after the change, which is why the last width recorded has to be
  // 1024.
  font->AddTextureRebuiltListener([&](Font& f) {
    ++notices;
    sizesSeen.push_back(f.atlas().width());
  });

  font->RequestCharactersInTexture(text, 12);
  ASSERT_EQ(font->atlas().width(), Font::kInitialAtlasSize);
  const CharacterInfo firstQ = Info(U'Q', 12);
  const Block firstQPixels = ReadGlyph(*font, firstQ);

  int requests = 0;
  for (int size = 13; font->atlas().width() < 1024; ++size) {
    // Stops the loop if the atlas never grows; the loop condition alone would then run on without
    // end.
    ASSERT_LT(size, 200) << "the atlas never grew";
    const int before = notices;
    font->RequestCharactersInTexture(text, size);
    EXPECT_LE(notices - before, 1) << "size " << size;
    ++requests;
  }
  EXPECT_GE(notices, 2);
  // Some sizes must fit into free space, so there are fewer rebuilds than requests.
  EXPECT_LT(notices, requests);
  EXPECT_EQ(sizesSeen.back(), 1024);

  // Every glyph requested so far is still there, drawn at its new place.
  const CharacterInfo q = Info(U'Q', 12);
  // A larger atlas changes the uv values, while the pen metrics and the pixels compared below must
  // stay identical.
  EXPECT_NE(q.uvMaxX, firstQ.uvMaxX);
  EXPECT_EQ(q.minX, firstQ.minX);
  EXPECT_EQ(q.advance, firstQ.advance);
  EXPECT_EQ(ReadGlyph(*font, q), firstQPixels);
  for (int size = 12; size < 12 + requests; ++size) {
    for (char c : text) {
      ASSERT_TRUE(font->GetCharacterInfo(static_cast<unsigned char>(c), size).has_value())
          << c << " at " << size;
    }
  }
}

TEST_F(FontTest, ListenersCanBeRemovedAndAThrowingListenerDoesNotStopTheOthers) {
  engine::LogCapture logs;
  engine::Log::SetStderr(false);
  int removedCalls = 0, selfRemovingCalls = 0, laterCalls = 0;
  const int removed = font->AddTextureRebuiltListener([&](Font&) { ++removedCalls; });
  font->AddTextureRebuiltListener([](Font&) { throw std::runtime_error("listener failed"); });
  // Declared before the lambda that captures it by reference; the id is filled in before the first
  // rebuild can call that listener.
  int selfId = 0;
  selfId = font->AddTextureRebuiltListener([&](Font& f) {
    ++selfRemovingCalls;
    f.RemoveTextureRebuiltListener(selfId);
  });
  // A listener that asks for glyphs again, as a label relaying out its text does.
  font->AddTextureRebuiltListener([&](Font& f) {
    // The nested request must not start an endless chain of notices: two rebuilds give exactly two
    // calls here.
    ++laterCalls;
    f.RequestCharactersInTexture("xyz", 300);
  });
  font->RemoveTextureRebuiltListener(removed);

  // Two rebuilds: each request needs a larger atlas than the one before.
  font->RequestCharactersInTexture("AB", 300);
  font->RequestCharactersInTexture("AB", 700);
  engine::Log::SetStderr(true);

  EXPECT_EQ(removedCalls, 0);
  // It removes itself during the first notice, so the second rebuild no longer reaches it, and the
  // listener registered after it still runs both times.
  EXPECT_EQ(selfRemovingCalls, 1);
  EXPECT_EQ(laterCalls, 2);
  EXPECT_TRUE(font->GetCharacterInfo(U'z', 300).has_value());
  EXPECT_TRUE(font->GetCharacterInfo(U'B', 700).has_value());
  EXPECT_TRUE(logs.Contains(engine::LogType::Exception, "listener failed"));
}

TEST_F(FontTest, AFullAtlasKeepsTheCurrentRequestAndDropsTheRest) {
  engine::LogCapture logs;
  engine::Log::SetStderr(false);
  int notices = 0;
  font->AddTextureRebuiltListener([&](Font&) { ++notices; });

  const std::u32string letters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  size_t evictedAt = 0;
  // Zero means nothing was evicted yet. That cannot clash with k = 0, because the assert in the
  // loop has just found A at that step.
  for (size_t k = 0; k < letters.size() && !evictedAt; ++k) {
    font->RequestCharactersInTexture(engine::EncodeUtf8(letters.substr(k, 1)), 700);
    ASSERT_TRUE(font->GetCharacterInfo(letters[k], 700).has_value());
    if (!font->GetCharacterInfo(U'A', 700)) evictedAt = k;
  }
  ASSERT_GT(evictedAt, 0u) << "26 glyphs of 700 px never filled the largest atlas";
  EXPECT_EQ(font->atlas().width(), Font::kMaxAtlasSize);
  const CharacterInfo last = Info(letters[evictedAt], 700);
  EXPECT_GT(RowCoverage(ReadGlyph(*font, last), 0), 0);
  // Dropping older glyphs to make room is normal operation and logs no error.
  EXPECT_EQ(logs.Count(engine::LogType::Error), 0);

  // One request larger than the largest atlas keeps what fits and says so.
  const int before = notices;
  font->RequestCharactersInTexture(engine::EncodeUtf8(letters), 1000);
  // Asked again, as a label does every frame, it neither rebuilds nor logs again.
  font->RequestCharactersInTexture(engine::EncodeUtf8(letters), 1000);
  engine::Log::SetStderr(true);
  // Two identical requests give one rebuild and one error together, so the glyphs that did not fit
  // are not tried again.
  EXPECT_EQ(notices, before + 1);
  EXPECT_EQ(logs.Count(engine::LogType::Error), 1);
  EXPECT_TRUE(logs.Contains(engine::LogType::Error, "atlas is full"));
  int kept = 0;
  for (char32_t c : letters) kept += font->GetCharacterInfo(c, 1000).has_value() ? 1 : 0;
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 26);
  // The oversized request also pushed out the 700 px letter that had survived until then.
  EXPECT_FALSE(font->GetCharacterInfo(letters[evictedAt], 700).has_value());
}

TEST_F(FontTest, BoldAndItalicAreSynthesisedOnlyWhenTheFaceLacksThem) {
  const FontStyle styles[] = {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic,
                              FontStyle::BoldItalic};
  std::vector<Block> blocks;
  for (FontStyle s : styles) {
    font->RequestCharactersInTexture("a", 40, s);
    blocks.push_back(ReadGlyph(*font, Info(U'a', 40, s)));
  }
  // Four styles make six pairs, and no two may have the same pixels.
  for (size_t i = 0; i < blocks.size(); ++i) {
    for (size_t j = i + 1; j < blocks.size(); ++j) {
      EXPECT_NE(blocks[i], blocks[j]) << "styles " << i << " and " << j;
    }
  }
  EXPECT_GT(Info(U'a', 40, FontStyle::Bold).advance, Info(U'a', 40).advance);
  // The oblique shear leans the glyph right: its top edge moves past the upright one.
  EXPECT_GT(Info(U'a', 40, FontStyle::Italic).maxX, Info(U'a', 40).maxX);

  auto bold = Font::Load(kBoldPath);
  ASSERT_NE(bold, nullptr);
  bold->RequestCharactersInTexture("a", 40, FontStyle::Normal);
  bold->RequestCharactersInTexture("a", 40, FontStyle::Bold);
  auto normal = bold->GetCharacterInfo(U'a', 40, FontStyle::Normal);
  auto asked = bold->GetCharacterInfo(U'a', 40, FontStyle::Bold);
  ASSERT_TRUE(normal && asked);
  // The face is bold itself, so Normal and Bold must give the same pixels and the same advance.
  EXPECT_EQ(ReadGlyph(*bold, *normal), ReadGlyph(*bold, *asked));
  EXPECT_EQ(normal->advance, asked->advance);
}

TEST(FontLoading, BadSourcesGiveNoneWithAnErrorAndTheDefaultIsShared) {
  engine::LogCapture logs;
  engine::Log::SetStderr(false);
  EXPECT_EQ(Font::Load("/nonexistent/NoSuchFont.ttf"), nullptr);
  EXPECT_TRUE(logs.Contains(engine::LogType::Error, "/nonexistent/NoSuchFont.ttf"));
  EXPECT_EQ(Font::LoadFromMemory("junk", {1, 2, 3, 4, 5, 6, 7, 8}), nullptr);
  EXPECT_TRUE(logs.Contains(engine::LogType::Error, "junk"));
  EXPECT_EQ(Font::LoadFromMemory("empty", {}), nullptr);
  engine::Log::SetStderr(true);

  std::ifstream in(Font::kDefaultFontPath, std::ios::binary);
  // The extra parentheses around the first iterator keep this line from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  auto fromBytes = Font::LoadFromMemory("Sans", std::move(bytes));
  ASSERT_NE(fromBytes, nullptr);
  EXPECT_EQ(fromBytes->name(), "Sans");
  fromBytes->RequestCharactersInTexture("Q", 16);
  EXPECT_TRUE(fromBytes->GetCharacterInfo(U'Q', 16).has_value());

  auto a = Font::Default();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "DejaVuSans");
  EXPECT_EQ(Font::Default(), a);
  // Nobody holding it does not make a new one: glyphs asked for stay in its atlas.
  const Font* before = a.get();
  a->RequestCharactersInTexture("Zq", 21);
  a.reset();
  EXPECT_EQ(Font::Default().get(), before);
  // The address alone proves little, since a new font could land at the old one; finding the Z
  // requested earlier shows that it is the same font.
  EXPECT_TRUE(Font::Default()->GetCharacterInfo(U'Z', 21).has_value());
}

}  // namespace
