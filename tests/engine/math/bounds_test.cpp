/*
 * Checks the axis-aligned box through its public interface: construction from centre and size,
 * growth by points, boxes and amounts, and the containment and overlap queries. Expected corners
 * follow from centre plus or minus half the size.
 */
#include "engine/math/bounds.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BoundsTest, ConstructorTakesSizeNotExtents) {
  const Bounds b({1, 2, 3}, {4, 6, 8});
  EXPECT_EQ(b.extents, Vector3(2, 3, 4));
  EXPECT_EQ(b.size(), Vector3(4, 6, 8));
  EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
  EXPECT_EQ(b.max(), Vector3(3, 5, 7));
}

TEST(BoundsTest, EncapsulateGrowsOnlyWhereNeeded) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  b.Encapsulate(Vector3(0.5f, 0.5f, 0.5f));  // already inside
  EXPECT_EQ(b, Bounds({0, 0, 0}, {2, 2, 2}));
  // x grows to 3 on the max side alone; y = -1 already lies on the min face, so nothing else
  // moves.
  b.Encapsulate(Vector3(3, -1, 0));
  EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
  EXPECT_EQ(b.max(), Vector3(3, 1, 1));

  Bounds other;
  other.SetMinMax({-5, 0, 0}, {-4, 4, 0.5f});
  b.Encapsulate(other);
  EXPECT_EQ(b.min(), Vector3(-5, -1, -1));
  EXPECT_EQ(b.max(), Vector3(3, 4, 1));
}

TEST(BoundsTest, ExpandGrowsTheSize) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  // The amount is added to the whole size, not to each side: 2 + 2 = 4.
  b.Expand(2);
  EXPECT_EQ(b.size(), Vector3(4, 4, 4));
  b.Expand(Vector3(2, 0, 0));
  EXPECT_EQ(b.size(), Vector3(6, 4, 4));
}

TEST(BoundsTest, ContainsAndIntersectsIncludeTheFaces) {
  const Bounds b({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(b.Contains({1, 1, 1}));
  EXPECT_TRUE(b.Contains({0, 0, 0}));
  EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
  // b ends at x = 1 and the other box starts at 2 - 1 = 1. With its centre at 2.5 it starts at
  // 1.5, which leaves a gap.
  EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
  EXPECT_FALSE(b.Intersects(Bounds({2.5f, 0, 0}, {2, 2, 2})));
  EXPECT_FALSE(b.Intersects(Bounds({0, 0, 5}, {2, 2, 2})));
}

}  // namespace
}  // namespace engine
