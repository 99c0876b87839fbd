/*
 * Pins down how a Rect given as corner and size behaves when it is read or changed through its
 * edges. Expected values are written as x, y, width, height, so a moved edge shows up as a new
 * size.
 */
#include "engine/math/rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RectTest, EdgeSettersKeepTheOppositeEdge) {
  Rect r(10, 20, 30, 40);
  // The right edge stays at 10 + 30 = 40, so the width grows from 30 to 40.
  r.SetXMin(0);
  EXPECT_EQ(r, Rect(0, 20, 40, 40));
  r.SetXMax(15);
  EXPECT_EQ(r, Rect(0, 20, 15, 40));
  r.SetYMin(50);
  EXPECT_EQ(r, Rect(0, 50, 15, 10));
  r.SetYMax(100);
  EXPECT_EQ(r, Rect(0, 50, 15, 50));
  EXPECT_EQ(r.xMax(), 15.0f);
  EXPECT_EQ(r.yMax(), 100.0f);
}

TEST(RectTest, DerivedPropertiesAndMinMaxRect) {
  const Rect r = Rect::MinMaxRect(-1, 2, 3, 8);
  EXPECT_EQ(r, Rect(-1, 2, 4, 6));
  EXPECT_EQ(r.center(), Vector2(1, 5));
  EXPECT_EQ(r.size(), Vector2(4, 6));
  EXPECT_EQ(r.position(), Vector2(-1, 2));
  EXPECT_EQ(r.min(), Vector2(-1, 2));
  EXPECT_EQ(r.max(), Vector2(3, 8));
}

TEST(RectTest, ContainsIncludesMinEdgesAndExcludesMaxEdges) {
  const Rect r(0, 0, 10, 5);
  EXPECT_TRUE(r.Contains({0, 0}));
  EXPECT_TRUE(r.Contains({9.99f, 4.99f}));
  EXPECT_FALSE(r.Contains({10, 2}));
  EXPECT_FALSE(r.Contains({5, 5}));
  EXPECT_FALSE(r.Contains({-0.01f, 2}));
}

TEST(RectTest, OverlapsNeedsSharedInterior) {
  const Rect r(0, 0, 10, 10);
  EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
  EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));
  EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // touching edge
  // Spans y from -5 to 0; sharing the line y = 0 is no overlap.
  EXPECT_FALSE(r.Overlaps(Rect(0, -5, 10, 5)));
}

}  // namespace
}  // namespace engine
