/*
 * Checks the texture packer from its parts up to whole pages. TextureRectTreeNode finds free
 * places on a page, GetTrimBounds finds the visible part of an image and GetMd5Hash gives a key
 * for its content. CreateTexture combines them: it trims the sprites, places them largest first,
 * opens further pages when needed and returns the pages with one entry per sprite. Positions count
 * y from the top while Image counts from the bottom, so the tests go through TopDown and
 * SetTopDown.
 */
#include "toolkit/sprite_editor_data/texture_packer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "toolkit/sprite_editor_data/texture_rect_tree_node.h"

namespace {

using engine::Color32;
using engine::Image;
using engine::LogCapture;
using engine::LogType;
using namespace SpriteStripEditor::Data::Export;

// Both are fully transparent but differ in RGB, so a transparent pixel copied from a sprite can be
// told from page that was never drawn on.
const Color32 kClear(0, 0, 0, 0);
const Color32 kPageFill(255, 255, 255, 0);

// Image pixels addressed with y from the top, as the packer reports positions.
Color32 TopDown(const Image& image, int x, int yFromTop) {
  // Image rows count from the bottom: on a page 64 high, row 0 from the top is row 63 here.
  return image.GetPixel(x, image.height() - 1 - yFromTop);
}
void SetTopDown(Image& image, int x, int yFromTop, Color32 color) {
  image.SetPixel(x, image.height() - 1 - yFromTop, color);
}

// Every pixel distinct and opaque, so a misplaced or flipped copy shows.
Image Gradient(int width, int height, uint8_t tag) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Position goes into red and green and the tag into blue, so tests can work out expected
      // pixels: (9, 9) with tag 1 is Color32(9, 9, 1, 255). Different tags also keep images of
      // equal size from counting as identical. Coordinates must stay below 256 to fit a channel.
      SetTopDown(image, x, y, Color32(x, y, tag, 255));
    }
  }
  return image;
}

SpriteToPackInfo Sprite(std::string name, Image image, float scale = 1.0f) {
  return {std::move(name), std::move(image), scale};
}

class TexturePackerTest : public ::testing::Test {
 protected:
  // Some tests provoke warnings and errors on purpose. The switch is global, so TearDown has to
  // turn it back on.
  void SetUp() override { engine::Log::SetStderr(false); }
  void TearDown() override { engine::Log::SetStderr(true); }
};

TEST(TextureRectTreeNodeTest, SplitsIntoThePlacedPartAndTheRestWithAGap) {
  TextureRectTreeNode root(IntRect{0, 0, 2048, 2048});
  TextureRectTreeNode* placed = root.Insert(100, 50);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->Rectangle(), (IntRect{0, 0, 100, 50}));
  EXPECT_TRUE(placed->isOccupied);
  EXPECT_FALSE(root.isOccupied);
  // The page is cut twice. First a row as high as the image is split off, and the rest starts 2
  // pixels lower: y = 52, height 2048 - 52 = 1996. Then the row is cut at the image's width,
  // leaving x = 102 and width 2048 - 102 = 1946. Only the leaf that fits exactly becomes occupied.
  EXPECT_EQ(root.child1->rc, (IntRect{0, 0, 2048, 50}));
  EXPECT_EQ(root.child2->rc, (IntRect{0, 52, 2048, 1996}));
  // The returned pointer refers to a node inside the tree and is valid only while the tree lives.
  EXPECT_EQ(root.child1->child1.get(), placed);
  EXPECT_EQ(root.child1->child2->rc, (IntRect{102, 0, 1946, 50}));

  // The next image goes to the first free leaf depth first: right of the first one.
  EXPECT_EQ(root.Insert(100, 50)->Rectangle(), (IntRect{102, 0, 100, 50}));
  // Too high for that row: below it.
  EXPECT_EQ(root.Insert(10, 60)->Rectangle(), (IntRect{0, 52, 10, 60}));
  // Wider than the whole page, so no leaf can take it and the result is null.
  EXPECT_EQ(root.Insert(4000, 1), nullptr);
}

TEST(TextureRectTreeNodeTest, ExactFitAndFullLeaves) {
  TextureRectTreeNode root(IntRect{0, 0, 8, 8});
  // An exact fit needs no split: the root itself is returned and the tree is full.
  EXPECT_EQ(root.Insert(8, 8), &root);
  EXPECT_EQ(root.Insert(1, 1), nullptr);
  // A remainder narrower than the gap holds only a 0 x 0 image.
  TextureRectTreeNode strip(IntRect{0, 0, 9, 4});
  ASSERT_NE(strip.Insert(8, 4), nullptr);
  // The rest starts at 8 + 2 = 10 with width 9 - 10 = -1. Such a negative leaf stays in the tree
  // and must refuse real images.
  EXPECT_EQ(strip.child2->rc, (IntRect{10, 0, -1, 4}));
  EXPECT_EQ(strip.Insert(1, 1), nullptr);
}

TEST_F(TexturePackerTest, TrimBounds) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<std::pair<int, int>> visible;  // (x, y from the top)
    IntRect expected;
  };
  // The box reaches one pixel beyond the last visible column and row, unless the image ends there.
  // Visible columns 2 to 5 and rows 1 to 3 thus give 5 x 4 instead of 4 x 3, and a single pixel
  // gives 2 x 2, but 1 x 1 in the last corner. With nothing visible the position is the image's
  // size and the area is empty.
  const std::vector<Case> cases = {
      {"one pixel inside", 10, 10, {{3, 4}}, {3, 4, 2, 2}},
      {"one pixel in the last column and row", 10, 10, {{9, 9}}, {9, 9, 1, 1}},
      {"one pixel at the origin", 10, 10, {{0, 0}}, {0, 0, 2, 2}},
      {"two pixels apart", 10, 6, {{2, 1}, {5, 3}}, {2, 1, 5, 4}},
      {"no visible pixel", 7, 5, {}, {7, 5, 0, 0}},
      {"no pixels at all", 0, 0, {}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image(c.width, c.height, Color32(9, 9, 9, 0));
    // Alpha alone decides: 1 is already visible, while the background's colour with alpha 0 is
    // not.
    for (auto [x, y] : c.visible) SetTopDown(image, x, y, Color32(0, 0, 0, 1));
    EXPECT_EQ(TexturePacker::GetTrimBounds(image), c.expected);
  }
  EXPECT_EQ(TexturePacker::GetTrimBounds(Gradient(6, 3, 0)), (IntRect{0, 0, 6, 3}));
}

TEST_F(TexturePackerTest, KeyIsAnMd5OfSizeAndPixels) {
  // Reference digests of the little-endian width and height followed by the RGBA bytes.
  EXPECT_EQ(TexturePacker::GetMd5Hash(Image(1, 1, Color32(1, 2, 3, 4))),
            "d2893490b61fef72591f29c78d6f255d");
  EXPECT_EQ(TexturePacker::GetMd5Hash(Image()), "7dea362b3fac8e00956a4952a3d4f474");
  // Size and pixels make 8 + 52 = 60 bytes. The marker byte and the 8 length bytes of MD5 padding
  // no longer fit into the first 64-byte block, so a second one is needed.
  EXPECT_EQ(TexturePacker::GetMd5Hash(Image(1, 13, Color32(9, 8, 7, 6))),
            "55752ecc734d26992338cffcffe76a74");
  // 8 + 360 = 368 bytes: five full blocks and a partly filled sixth.
  EXPECT_EQ(TexturePacker::GetMd5Hash(Image(3, 30, Color32(9, 8, 7, 6))),
            "a89cc53d1c314c1c406d6316ecb30797");
  // Same pixels, other shape: not the same image.
  EXPECT_NE(TexturePacker::GetMd5Hash(Image(2, 3, kClear)),
            TexturePacker::GetMd5Hash(Image(3, 2, kClear)));
}

TEST_F(TexturePackerTest, PlacesLargestFirstAndKeepsInputOrderForEqualAreas) {
  std::vector<SpriteToPackInfo> sprites;
  sprites.push_back(Sprite("a", Gradient(10, 10, 1), 2.0f));
  sprites.push_back(Sprite("b", Gradient(20, 20, 2)));
  sprites.push_back(Sprite("c", Gradient(10, 10, 3)));
  std::optional<TexturePackingResult> result = TexturePacker::CreateTexture(std::move(sprites), 64);
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->CreatedTextures.size(), 1u);
  ASSERT_EQ(result->PackedSprites.size(), 3u);

  // Entries come in the order of packing, not of input, so callers must match them by name. b has
  // the largest area and leads; a and c are equal and keep their order.
  const PackedSpriteInfo& b = result->PackedSprites[0];
  const PackedSpriteInfo& a = result->PackedSprites[1];
  const PackedSpriteInfo& c = result->PackedSprites[2];
  EXPECT_EQ(b.SpriteName, "b");
  EXPECT_EQ(a.SpriteName, "a");
  EXPECT_EQ(c.SpriteName, "c");
  EXPECT_EQ((IntRect{b.X, b.Y, b.Width, b.Height}), (IntRect{0, 0, 20, 20}));
  // Each image starts 2 pixels after the one before: 20 + 2 = 22, then 22 + 10 + 2 = 34.
  EXPECT_EQ((IntRect{a.X, a.Y, a.Width, a.Height}), (IntRect{22, 0, 10, 10}));
  EXPECT_EQ((IntRect{c.X, c.Y, c.Width, c.Height}), (IntRect{34, 0, 10, 10}));
  EXPECT_EQ(a.TrimWidth, 10);
  EXPECT_EQ(a.Scale, 2.0f);
  EXPECT_EQ(b.Scale, 1.0f);

  // The pixels land with the image's top row at the reported y from the page's top.
  const Image& page = result->CreatedTextures[0];
  EXPECT_EQ(page.width(), 64);
  EXPECT_EQ(page.height(), 64);
  EXPECT_EQ(TopDown(page, 22, 0), Color32(0, 0, 1, 255));
  EXPECT_EQ(TopDown(page, 22 + 9, 9), Color32(9, 9, 1, 255));
  EXPECT_EQ(TopDown(page, 34 + 3, 4), Color32(3, 4, 3, 255));
  EXPECT_EQ(TopDown(page, 19, 19), Color32(19, 19, 2, 255));
  // Gaps and unused space stay transparent white.
  EXPECT_EQ(TopDown(page, 20, 0), kPageFill);
  EXPECT_EQ(TopDown(page, 0, 21), kPageFill);
  EXPECT_EQ(TopDown(page, 63, 63), kPageFill);
}

TEST_F(TexturePackerTest, CopiesOnlyTheTrimmedAreaAndReportsTheTrim) {
  Image image(12, 8, kClear);
  SetTopDown(image, 4, 2, Color32(10, 20, 30, 255));
  SetTopDown(image, 6, 3, Color32(40, 50, 60, 128));
  std::vector<SpriteToPackInfo> sprites;
  sprites.push_back(Sprite("bits", std::move(image)));
  std::optional<TexturePackingResult> result = TexturePacker::CreateTexture(std::move(sprites), 16);
  ASSERT_TRUE(result.has_value());
  const PackedSpriteInfo& packed = result->PackedSprites.at(0);
  // The visible pixels span columns 4 to 6 and rows 2 to 3; with the extra column and row of the
  // trim box that makes 4 x 3.
  EXPECT_EQ((IntRect{packed.X, packed.Y, packed.Width, packed.Height}), (IntRect{0, 0, 4, 3}));
  // TrimX and TrimY say where the packed area lay in the source image. TrimWidth and TrimHeight
  // are the full size of that source, 12 x 8, not the size of the trimmed area.
  EXPECT_EQ(packed.TrimX, 4);
  EXPECT_EQ(packed.TrimY, 2);
  EXPECT_EQ(packed.TrimWidth, 12);
  EXPECT_EQ(packed.TrimHeight, 8);
  const Image& page = result->CreatedTextures[0];
  EXPECT_EQ(TopDown(page, 0, 0), Color32(10, 20, 30, 255));
  EXPECT_EQ(TopDown(page, 2, 1), Color32(40, 50, 60, 128));
  // Inside the trimmed area the image's own transparent pixels are copied as they are.
  EXPECT_EQ(TopDown(page, 1, 0), kClear);
}

TEST_F(TexturePackerTest, IdenticalImagesAreStoredOnce) {
  std::vector<SpriteToPackInfo> sprites;
  sprites.push_back(Sprite("first", Gradient(10, 10, 7), 3.0f));
  // Same pixels under another name and scale: the content decides what is identical.
  sprites.push_back(Sprite("again", Gradient(10, 10, 7), 4.0f));
  sprites.push_back(Sprite("other", Gradient(10, 10, 8)));
  std::optional<TexturePackingResult> result = TexturePacker::CreateTexture(std::move(sprites), 64);
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->PackedSprites.size(), 3u);
  const PackedSpriteInfo& first = result->PackedSprites[0];
  const PackedSpriteInfo& again = result->PackedSprites[1];
  const PackedSpriteInfo& other = result->PackedSprites[2];
  EXPECT_EQ(again.SpriteName, "again");
  EXPECT_EQ(again.TextureIndex, first.TextureIndex);
  EXPECT_EQ((IntRect{again.X, again.Y, again.Width, again.Height}),
            (IntRect{first.X, first.Y, first.Width, first.Height}));
  EXPECT_EQ((IntRect{again.TrimX, again.TrimY, again.TrimWidth, again.TrimHeight}),
            (IntRect{first.TrimX, first.TrimY, first.TrimWidth, first.TrimHeight}));
  // A repeat takes over place and trim but no scale: it reports 1, neither its own 4 nor the 3 of
  // the first.
  EXPECT_EQ(again.Scale, 1.0f);
  // Nothing was drawn for the repeat: the next image takes the very next place.
  EXPECT_EQ(other.X, 12);
  EXPECT_EQ(other.Y, 0);
}

TEST_F(TexturePackerTest, OpensNewPagesWhenFull) {
  std::vector<SpriteToPackInfo> sprites;
  // Two such images would need 40 + 2 + 40 = 82 pixels in a row or column of 64, so each gets a
  // page of its own. Equal areas keep input order, which makes the page index equal to i.
  for (uint8_t i = 0; i < 3; ++i)
    sprites.push_back(Sprite("s" + std::to_string(i), Gradient(40, 40, i)));
  sprites.push_back(Sprite("small", Gradient(20, 20, 9)));
  std::optional<TexturePackingResult> result = TexturePacker::CreateTexture(std::move(sprites), 64);
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->CreatedTextures.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(result->PackedSprites[i].TextureIndex, i);
    EXPECT_EQ(result->PackedSprites[i].X, 0);
    EXPECT_EQ(result->PackedSprites[i].Y, 0);
    EXPECT_EQ(TopDown(result->CreatedTextures[i], 0, 0), Color32(0, 0, i, 255));
  }
  // Earlier pages are tried first: the small one fits beside the first big one.
  EXPECT_EQ(result->PackedSprites[3].TextureIndex, 0);
  // 40 + 2 = 42, and 42 + 20 = 62 still fits into 64.
  EXPECT_EQ(result->PackedSprites[3].X, 42);
}

TEST_F(TexturePackerTest, EmptySpriteWarnsAndStillGetsAnEntry) {
  std::vector<SpriteToPackInfo> sprites;
  sprites.push_back(Sprite("ghost", Image(6, 4, Color32(255, 0, 0, 0))));
  // Has to exist before the packer runs, or the warning would be missed.
  LogCapture log;
  std::optional<TexturePackingResult> result = TexturePacker::CreateTexture(std::move(sprites), 16);
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(log.Contains(LogType::Warning, "Detected empty sprite: ghost"));
  const PackedSpriteInfo& packed = result->PackedSprites.at(0);
  EXPECT_EQ(packed.Width, 0);
  EXPECT_EQ(packed.Height, 0);
  // Follows from the trim box of an image with nothing visible, which starts at the image's own
  // size, 6 x 4. The page is still created and stays entirely at its fill colour.
  EXPECT_EQ(packed.TrimX, 6);
  EXPECT_EQ(packed.TrimY, 4);
  EXPECT_EQ(packed.TrimWidth, 6);
  EXPECT_EQ(packed.TrimHeight, 4);
  for (Color32 pixel : result->CreatedTextures[0].GetPixels32()) EXPECT_EQ(pixel, kPageFill);
}

TEST_F(TexturePackerTest, SpriteLargerThanAPageIsRefused) {
  struct Case {
    const char* name;
    Image image;
    bool fits;
  };
  // The visible pixels cover columns 5 to 64 in one row, so the trimmed area is 61 x 2. It fits a
  // page of 64 although the image is 70 wide, because size is judged after trimming.
  Image wideWithMargin(70, 10, kClear);
  for (int x = 5; x < 65; ++x) wideWithMargin.SetPixel(x, 3, Color32(1, 1, 1, 255));
  std::vector<Case> cases;
  cases.push_back({"too wide", Gradient(65, 10, 0), false});
  cases.push_back({"too high", Gradient(10, 65, 0), false});
  cases.push_back({"exactly a page", Gradient(64, 64, 0), true});
  cases.push_back({"large but trims to fit", std::move(wideWithMargin), true});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SpriteToPackInfo> sprites;
    // Fits in every case, so an empty result shows that one oversized sprite refuses the whole
    // call rather than being skipped.
    sprites.push_back(Sprite("fine", Gradient(4, 4, 1)));
    sprites.push_back(Sprite("big", std::move(c.image)));
    LogCapture log;
    std::optional<TexturePackingResult> result =
        TexturePacker::CreateTexture(std::move(sprites), 64);
    EXPECT_EQ(result.has_value(), c.fits);
    // The error has to name the sprite that does not fit.
    EXPECT_EQ(log.Contains(LogType::Error, "big"), !c.fits);
  }
  // A new capture, so that the count covers only the call with page size 0, which is refused with
  // a single error even for an empty list.
  LogCapture log;
  EXPECT_FALSE(TexturePacker::CreateTexture({}, 0).has_value());
  EXPECT_EQ(log.Count(LogType::Error), 1);
}

}  // namespace
