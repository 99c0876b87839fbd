/*
 * Checks the static maths helpers one by one, mostly with small tables of inputs and expected
 * results. The cases cover index wrapping, hex and packed colours, conversion between pixels and
 * texture coordinates, pushing a rectangle back into an area, distances and pivot offsets. The
 * helpers keep no state between calls here, so the tests can run in any order. Many rows sit on an
 * edge: a zero size, a value out of range or an exact half.
 */
#include "toolkit/widgets/mvui_math_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

// Negative values wrap from the top: -1 of 4 is 3, and -9 of 4 is also 3, where the plain %
// operator would give -1. A max of zero or less yields 0.
TEST(MVUIMathHelperTest, RepeatIndex) {
  struct Case {
    int val, max, expected;
  };
  const Case cases[] = {{-1, 4, 3}, {9, 4, 1}, {5, 0, 0},  {5, -3, 0},
                        {0, 4, 0},  {4, 4, 0}, {-8, 4, 0}, {-9, 4, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(MVUIMathHelper::RepeatIndex(c.val, c.max), c.expected) << c.val << " % " << c.max;
  }
}

TEST(MVUIMathHelperTest, HexDigits) {
  // Both letter cases are accepted, and a character that is no hex digit counts as 15.
  const std::pair<char, int> digits[] = {{'0', 0},  {'9', 9},  {'A', 10}, {'f', 15},
                                         {'c', 12}, {'g', 15}, {'G', 15}, {' ', 15}};
  for (const auto& [ch, value] : digits) EXPECT_EQ(MVUIMathHelper::HexToDecimal(ch), value) << ch;

  // Only the low 24 bits are printed, padded to six digits: 0x12345678 loses its top byte, and -1
  // has all bits set.
  const std::pair<int, const char*> numbers[] = {{0, "000000"},
                                                 {0xAB, "0000AB"},
                                                 {0xFF8000, "FF8000"},
                                                 {0x12345678, "345678"},
                                                 {-1, "FFFFFF"}};
  for (const auto& [num, hex] : numbers) EXPECT_EQ(MVUIMathHelper::DecimalToHex(num), hex) << num;
}

TEST(MVUIMathHelperTest, PackedColours) {
  struct Case {
    Color colour;
    unsigned expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {{1.0f, 0.5f, 0.0f, 1.0f}, 0xFF8000FFu},  // 127.5 rounds to the even 128
      {{0.0f, 0.0f, 0.0f, 0.0f}, 0x00000000u},
      {{2.0f, -1.0f, nan, 1.0f}, 0xFF0000FFu},  // out of range clamps, NaN is 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<unsigned>(MVUIMathHelper::ColorToInt(c.colour)), c.expected);
  }

  // Red is in the highest byte and alpha in the lowest, so a strong red makes the int negative.
  // The bytes still have to unpack as 255, 128, 0 and 255.
  const Color back = MVUIMathHelper::IntToColor(static_cast<int>(0xFF8000FFu));
  EXPECT_EQ(back, Color(1.0f, 128 / 255.0f, 0.0f, 1.0f));
  const int packed = static_cast<int>(0x12345678u);
  EXPECT_EQ(MVUIMathHelper::ColorToInt(MVUIMathHelper::IntToColor(packed)), packed);
}

TEST(MVUIMathHelperTest, TexCoordsMirrorYAndRoundTripToPixels) {
  const Rect pixels(16, 32, 64, 48);  // y down from the top of a 256 x 128 texture
  const Rect uv = MVUIMathHelper::ConvertToTexCoords(pixels, 256, 128);
  EXPECT_FLOAT_EQ(uv.xMin(), 0.0625f);
  EXPECT_FLOAT_EQ(uv.xMax(), 0.3125f);
  // The rectangle's lower edge is at 32 + 48 = 80 pixels from the top, which becomes 1 - 80 / 128
  // = 0.375 measured from the bottom.
  EXPECT_FLOAT_EQ(uv.yMin(), 1.0f - 80.0f / 128.0f);
  EXPECT_FLOAT_EQ(uv.yMax(), 0.75f);
  EXPECT_EQ(MVUIMathHelper::ConvertToPixels(uv, 256, 128, true), pixels);

  // A texture size of zero on either side returns the rectangle unchanged instead of dividing by
  // it.
  EXPECT_EQ(MVUIMathHelper::ConvertToTexCoords(pixels, 0, 128), pixels);
  EXPECT_EQ(MVUIMathHelper::ConvertToTexCoords(pixels, 256, 0), pixels);

  // Bounds round separately, halves to even (every value below is exact in binary).
  const Rect halves = Rect::MinMaxRect(0.125f, 0.125f, 0.625f, 0.625f);
  // In y the bounds swap while mirroring: (1 - 0.625) * 4 = 1.5 and (1 - 0.125) * 4 = 3.5. With
  // rounding on, 0.5 and 2.5 go down to 0 and 2, while 1.5 and 3.5 go up to 2 and 4.
  EXPECT_EQ(MVUIMathHelper::ConvertToPixels(halves, 4, 4, false),
            Rect::MinMaxRect(0.5f, 1.5f, 2.5f, 3.5f));
  EXPECT_EQ(MVUIMathHelper::ConvertToPixels(halves, 4, 4, true), Rect::MinMaxRect(0, 2, 2, 4));
}

// The result is the offset that moves the rectangle back into the area, not the moved rectangle:
// -2..1 in 0..4 needs +2. A rectangle larger than the area widens the area by the excess on both
// sides first.
TEST(MVUIMathHelperTest, ConstrainRect) {
  struct Case {
    const char* name;
    float minRect, maxRect, minArea, maxArea, expected;
  };
  const Case cases[] = {
      {"inside", 1, 3, 0, 4, 0},
      {"sticks out left", -2, 1, 0, 4, 2},
      {"sticks out right", 2, 6, 0, 4, -2},
      // 10 wide in 4 wide: the area becomes -6..10, so only the left edge pulls.
      {"larger, left", -7, 3, 0, 4, 1},
      {"larger, right", 0, 10, 0, 4, 0},
      {"larger, far right", 2, 12, 0, 4, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector2 offset =
        MVUIMathHelper::ConstrainRect({c.minRect, c.minRect}, {c.maxRect, c.maxRect},
                                      {c.minArea, c.minArea}, {c.maxArea, c.maxArea});
    EXPECT_EQ(offset, Vector2(c.expected, c.expected));
  }
  // The axes are independent.
  EXPECT_EQ(MVUIMathHelper::ConstrainRect({-2, 2}, {1, 6}, {0, 0}, {4, 4}), Vector2(2, -2));
}

TEST(MVUIMathHelperTest, Distances) {
  struct SegmentCase {
    Vector2 point, a, b;
    float expected;
  };
  const SegmentCase segments[] = {
      {{5, 3}, {0, 0}, {10, 0}, 3},    // beside the middle
      {{-3, 4}, {0, 0}, {10, 0}, 5},   // before a
      {{13, -4}, {0, 0}, {10, 0}, 5},  // past b
      {{3, 4}, {0, 0}, {0, 0}, 5},     // zero length
  };
  for (const SegmentCase& c : segments) {
    EXPECT_FLOAT_EQ(MVUIMathHelper::DistancePointToLineSegment(c.point, c.a, c.b), c.expected);
  }

  const std::array<Vector2, 4> square = {Vector2(0, 0), Vector2(0, 10), Vector2(10, 10),
                                         Vector2(10, 0)};
  // The corners run round the outline, so neighbouring entries form an edge. The edges here follow
  // |x| + |y| = 10, which puts (4, 4) inside, while (8, 8) is (16 - 10) / sqrt(2) = 3 * sqrt(2)
  // away.
  const std::array<Vector2, 4> diamond = {Vector2(0, -10), Vector2(-10, 0), Vector2(0, 10),
                                          Vector2(10, 0)};
  EXPECT_EQ(MVUIMathHelper::DistanceToRectangle(square, {5, 5}), 0.0f);
  EXPECT_FLOAT_EQ(MVUIMathHelper::DistanceToRectangle(square, {13, 5}), 3);
  EXPECT_FLOAT_EQ(MVUIMathHelper::DistanceToRectangle(square, {-3, -4}), 5);
  EXPECT_FLOAT_EQ(MVUIMathHelper::DistanceToRectangle(square, {5, 12}), 2);
  EXPECT_EQ(MVUIMathHelper::DistanceToRectangle(diamond, {4, 4}), 0.0f);
  // Inside the diamond's bounding box but outside the diamond: distance to the 2-3 edge.
  EXPECT_NEAR(MVUIMathHelper::DistanceToRectangle(diamond, {8, 8}), 3 * std::sqrt(2.0f), 1e-4);
}

// Offsets are fractions of the size with y counted upwards, so the top row has y = 1 and the
// bottom row y = 0.
TEST(MVUIMathHelperTest, PivotOffsets) {
  const std::pair<Pivot, Vector2> cases[] = {
      {Pivot::TopLeft, {0, 1}},    {Pivot::Top, {0.5f, 1}},       {Pivot::TopRight, {1, 1}},
      {Pivot::Left, {0, 0.5f}},    {Pivot::Center, {0.5f, 0.5f}}, {Pivot::Right, {1, 0.5f}},
      {Pivot::BottomLeft, {0, 0}}, {Pivot::Bottom, {0.5f, 0}},    {Pivot::BottomRight, {1, 0}},
  };
  for (const auto& [pivot, offset] : cases) {
    EXPECT_EQ(MVUIMathHelper::GetPivotOffset(pivot), offset) << static_cast<int>(pivot);
  }
}

}  // namespace
