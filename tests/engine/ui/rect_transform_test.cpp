/*
 * Checks how anchors, pivot, size delta and anchored position turn into a local position and a
 * rectangle, and how that placement reacts to resizing, moving, reparenting and mirroring. The
 * later tests cover the scale factor of a canvas and the pixel coordinates that follow from it.
 * The rectangle tests read results straight after the setters, while the canvas test has to step
 * the world first. Expected values can be worked out by hand from the parent's size.
 */
#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine {
namespace {

using World = engine::testing::World;
using ui::RectAxis;
using ui::RectTransform;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

// Allows 0.001 of float error per axis; the text names the table row or step that failed.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A 400 x 300 parent centred on a parentless root, so the parent's local space has its
// origin at the parent's centre: its rect spans (-200, -150) .. (200, 150).
class RectTransformTest : public ::testing::Test {
 protected:
  // The root has no RectTransform, so the size delta acts as the parent's plain size of 400 x 300.
  RectTransformTest() {
    SceneObject* root = world.Create("root");
    parent = root->AddComponent<RectTransform>();
    parent->SetSizeDelta({400, 300});
  }
  World world;
  RectTransform* parent = nullptr;
};

// The size is the anchor span times the parent's size plus the size delta. The position is the
// point at the pivot's fraction between the anchors plus the anchored position. For the bottom
// edge row, the width is 400 + 0 and the height 0 + 30, and y is -150 + 10 = -140. The rectangle
// is measured from the pivot, so its x is -0.5 * 400 = -200.
TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vector2 localPosition;  // expected
    Rect rect;              // expected
  };
  const Case cases[] = {
      {"centre point",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 20},
       {50, 40},
       {10, 20},
       {-25, -20, 50, 40}},
      {"bottom-left point, pivot bottom-left",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {50, 40},
       {-190, -130},
       {0, 0, 50, 40}},
      {"top-right point, pivot top-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-5, -5},
       {50, 40},
       {195, 145},
       {-50, -40, 50, 40}},
      {"stretch both with a margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -20},
       {0, 0},
       {-190, -140, 380, 280}},
      {"stretch width, bottom edge",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 10},
       {0, 30},
       {0, -140},
       {-200, 0, 400, 30}},
      {"stretch with pivot at a corner",
       {0, 0},
       {1, 1},
       {0, 0},
       {5, 5},
       {-10, -10},
       {-195, -145},
       {0, 0, 390, 290}},
  };
  for (const Case& c : cases) {
    auto* rect = MakeRect(world, c.name, parent->transform(), {});
    rect->SetAnchorMin(c.anchorMin);
    rect->SetAnchorMax(c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetSizeDelta(c.sizeDelta);
    rect->SetAnchoredPosition(c.anchored);
    ExpectNear(Vector2(rect->transform().localPosition()), c.localPosition, c.name);
    EXPECT_EQ(rect->rect(), c.rect) << c.name;
    // Reading the value back shows that working out the local position did not alter what was set.
    ExpectNear(rect->anchoredPosition(), c.anchored, c.name);
  }
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsKeepsAnchorsAndPivot) {
  auto* point = MakeRect(world, "point", parent->transform(), {50, 40}, {10, 0});
  point->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 120);
  // With both anchors at one point the span is zero, so the size delta is the size itself and the
  // other axis keeps its 40.
  EXPECT_EQ(point->sizeDelta(), Vector2(120, 40));
  EXPECT_EQ(point->rect().width, 120);
  ExpectNear(point->anchoredPosition(), {10, 0}, "point");

  auto* stretch = MakeRect(world, "stretch", parent->transform(), {0, 0});
  stretch->SetAnchorMin({0, 0});
  stretch->SetAnchorMax({1, 1});
  stretch->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
  stretch->SetSizeWithCurrentAnchors(RectAxis::Vertical, 50);
  // Stretched anchors already span the 400 x 300 parent, so the delta makes up the difference: 100
  // - 400 = -300 and 50 - 300 = -250.
  EXPECT_EQ(stretch->sizeDelta(), Vector2(-300, -250));
  EXPECT_EQ(stretch->rect().size(), Vector2(100, 50));
  EXPECT_EQ(stretch->anchorMax(), Vector2(1, 1));
}

TEST_F(RectTransformTest, ResizingTheParentMovesAnchoredChildrenAndStretchesOthers) {
  auto* corner = MakeRect(world, "corner", parent->transform(), {20, 20}, {10, 10});
  corner->SetAnchorMin({0, 0});
  corner->SetAnchorMax({0, 0});
  auto* fill = MakeRect(world, "fill", parent->transform(), {0, 0});
  fill->SetAnchorMin({0, 0});
  fill->SetAnchorMax({1, 1});
  auto* grandchild = MakeRect(world, "grandchild", fill->transform(), {10, 10});
  grandchild->SetAnchorMin({1, 1});
  grandchild->SetAnchorMax({1, 1});

  // Only the parent is touched and the world is not stepped, so children and grandchildren must
  // follow on their own.
  parent->SetSizeDelta({800, 600});
  // The parent's bottom-left corner is now (-400, -300), and the anchored offset of 10 is added to
  // it.
  ExpectNear(Vector2(corner->transform().localPosition()), {-390, -290}, "corner");
  EXPECT_EQ(fill->rect().size(), Vector2(800, 600));
  // The grandchild hangs on the top-right corner of fill, which has itself grown to 800 x 600, so
  // the change has to pass through two levels.
  ExpectNear(Vector2(grandchild->transform().localPosition()), {400, 300}, "grandchild");
}

TEST_F(RectTransformTest, MovingTheTransformIsTakenOverAsAnchoredPosition) {
  auto* rect = MakeRect(world, "r", parent->transform(), {20, 20}, {0, 0});
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  // World position of the parent is its local position (a root), i.e. (0, 0).
  rect->transform().SetPosition({-150, -100, 0});
  // The anchor sits at (-200, -150), so a position of (-150, -100) is 50 away on both axes.
  ExpectNear(rect->anchoredPosition(), {50, 50}, "after position");
  // The taken-over value survives a parent resize as an anchored position.
  parent->SetSizeDelta({200, 100});
  // The smaller parent has its corner at (-100, -50); adding the kept (50, 50) gives (-50, 0).
  ExpectNear(Vector2(rect->transform().localPosition()), {-50, 0}, "after resize");
}

TEST_F(RectTransformTest, ReparentingKeepsLocalOrWorldPlacement) {
  SceneObject* otherRoot = world.Create("other");
  auto* other = otherRoot->AddComponent<RectTransform>();
  other->SetSizeDelta({100, 100});
  otherRoot->transform().SetPosition({1000, 0, 0});

  // Keeping local values keeps the anchored position relative to the new parent.
  auto* keepLocal = MakeRect(world, "keepLocal", parent->transform(), {10, 10}, {5, 5});
  keepLocal->SetAnchorMin({0, 0});
  keepLocal->SetAnchorMax({0, 0});
  keepLocal->transform().SetParent(&otherRoot->transform(), false);
  keepLocal->ForceUpdateRectTransforms();
  ExpectNear(keepLocal->anchoredPosition(), {5, 5}, "keep local");
  // What is kept is the anchored position, not the raw local position: the new parent is 100 x
  // 100, so its corner at (-50, -50) plus 5 gives -45.
  ExpectNear(Vector2(keepLocal->transform().localPosition()), {-45, -45}, "keep local");

  // Keeping the world placement measures the anchored position against the new parent.
  auto* keepWorld = MakeRect(world, "keepWorld", parent->transform(), {10, 10}, {5, 5});
  Vector3 before = keepWorld->transform().position();
  keepWorld->transform().SetParent(&otherRoot->transform(), true);
  keepWorld->ForceUpdateRectTransforms();
  Vector3 after = keepWorld->transform().position();
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.y, before.y, 1e-3f);
  // The new parent's centre lies at x = 1000, so a rectangle that stays at world x = 5 is 995 to
  // its left.
  ExpectNear(keepWorld->anchoredPosition(), {-995, 5}, "keep world");
}

// A scale of -2 in x both doubles and flips: the local corner (-10, -5) lands at (20, -5). Corner
// 0 therefore stays the local bottom-left, and callers may not assume it has the smallest x.
TEST_F(RectTransformTest, WorldCornersFollowTheTransformIncludingMirroring) {
  auto* rect = MakeRect(world, "r", parent->transform(), {20, 10}, {0, 0});
  parent->transform().SetLocalScale({-2, 1, 1});
  auto corners = rect->GetWorldCorners();
  // Bottom-left of the local rect lands on the right once x is mirrored.
  EXPECT_NEAR(corners[0].x, 20, 1e-3f);
  EXPECT_NEAR(corners[0].y, -5, 1e-3f);
  EXPECT_NEAR(corners[2].x, -20, 1e-3f);
  EXPECT_NEAR(corners[2].y, 5, 1e-3f);
  // No canvas is involved, so the screen point is compared with world coordinates directly.
  // Undoing the scale gives x = 7.5, inside the half width of 10, while 25 gives -12.5, outside
  // it.
  EXPECT_TRUE(rect->ContainsScreenPoint({-15, 0}));
  EXPECT_FALSE(rect->ContainsScreenPoint({25, 0}));
}

TEST(CanvasScalerTest, ScaleFactorAgainstAReference) {
  struct Case {
    int width, height;
    float match, factor;
  };
  // The two ratios are blended as powers, not as a plain average. For 1280 x 800 they are 0.666667
  // and 0.740741; a match of 0.5 gives the square root of their product, 0.702728, where an
  // average would give 0.703704. The tolerance is tight enough to tell these apart. At the
  // reference size both ratios are 1, so the match has no effect.
  const Case cases[] = {
      {1280, 800, 0.0f, 0.666667f},  {1280, 800, 0.5f, 0.702728f},  {1280, 800, 1.0f, 0.740741f},
      {2960, 1440, 0.0f, 1.541667f}, {2960, 1440, 0.5f, 1.433721f}, {2960, 1440, 1.0f, 1.333333f},
      {1920, 1080, 0.3f, 1.0f},
  };
  ui::CanvasScaler scaler;
  scaler.uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1920, 1080};
  for (const Case& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.width, c.height), c.factor, 1e-4f)
        << c.width << "x" << c.height << " match " << c.match;
  }
  // Degenerate settings fall back to 1 instead of dividing by zero.
  scaler.referenceResolution = {0, 1080};
  EXPECT_EQ(scaler.ComputeScaleFactor(1280, 800), 1.0f);
  // A factor of zero in the constant mode is caught the same way, as it would shrink the canvas to
  // nothing.
  scaler.uiScaleMode = ui::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 0;
  EXPECT_EQ(scaler.ComputeScaleFactor(1280, 800), 1.0f);
}

TEST(CanvasTest, RootCanvasWorldCoordinatesArePixels) {
  World world;  // 1280 x 800
  ui::Canvas* canvas = MakeCanvas(world);
  auto* scaler = canvas->sceneObject().AddComponent<ui::CanvasScaler>();
  scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 1;
  auto* topRight = MakeRect(world, "topRight", canvas->transform(), {100, 100});
  topRight->SetAnchorMin({1, 1});
  topRight->SetAnchorMax({1, 1});
  topRight->SetPivot({1, 1});
  auto* full = MakeRect(world, "full", canvas->transform(), {0, 0});
  full->SetAnchorMin({0, 0});
  full->SetAnchorMax({1, 1});
  // The scaler was configured after it was added, and the canvas takes its factor and size from it
  // during a step.
  world.Step();

  EXPECT_NEAR(canvas->scaleFactor(), 800.0f / 1080.0f, 1e-5f);
  // The canvas rectangle is in scaled units: 800 pixels divided by 800/1080 is 1080. World
  // positions stay in pixels, so the top-right corner is still (1280, 800).
  EXPECT_NEAR(canvas->rectTransform()->rect().height, 1080, 1e-2f);
  Vector3 p = topRight->transform().position();
  EXPECT_NEAR(p.x, 1280, 1e-2f);
  EXPECT_NEAR(p.y, 800, 1e-2f);
  auto corners = full->GetWorldCorners();
  EXPECT_NEAR(corners[0].x, 0, 1e-2f);
  EXPECT_NEAR(corners[0].y, 0, 1e-2f);
  EXPECT_NEAR(corners[2].x, 1280, 1e-2f);
  EXPECT_NEAR(corners[2].y, 800, 1e-2f);

  // A changed match takes effect at the next layout pass.
  scaler->matchWidthOrHeight = 0;
  world.Step();
  EXPECT_NEAR(canvas->scaleFactor(), 1280.0f / 1920.0f, 1e-5f);
  // The factor changed but the corner did not move, because the canvas size in units changes
  // inversely to the factor.
  EXPECT_NEAR(topRight->transform().position().x, 1280, 1e-2f);
}

}  // namespace
}  // namespace engine
