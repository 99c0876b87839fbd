/*
 * Checks the parts of UIWidget that concrete widgets share: size, pivot, depth order, refilling of
 * geometry and collider fitting. A minimal widget draws one quad from its corners and counts its
 * fills, which lets tests see whether a change really caused a rebuild. Widgets are placed in
 * panes and the world is stepped, except where a result is expected straight from the setter. The
 * MVUITools helpers that renumber and shift depths are tested on the same widgets.
 */
#include "toolkit/widgets/ui_widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/shader.h"
#include "tests/frame/toolkit/widgets/widget_pane_support.h"
#include "toolkit/widgets/mvui_tools.h"

namespace {

using widgets_test::PaneTest;

// A widget of one quad over its rectangle, with a material of the test's choosing.
class QuadWidget : public UIWidget {
 public:
  // May be null; the ordering test uses widgets without a material.
  std::shared_ptr<engine::Material> mat;
  // Goes up with each OnFill, so an unchanged count across a step proves that the geometry was
  // left alone.
  int fills = 0;
  const std::shared_ptr<engine::Material>& material() const override { return mat; }

 protected:
  void OnFill(FastList<engine::Vector3>& v, FastList<engine::Vector2>& u,
              FastList<engine::Color32>& c) override {
    ++fills;
    // One vertex for each local corner, with default texture coordinates and the widget's colour.
    for (const engine::Vector3& p : localCorners()) {
      v.Add(p);
      u.Add({});
      c.Add(engine::Color32(mColor));
    }
  }
};

class UIWidgetTest : public PaneTest {
 protected:
  QuadWidget* Quad(UIPane* pane, int depth = 0) {
    auto* w = world.Create("quad", &pane->transform())->AddComponent<QuadWidget>();
    w->mat = material;
    w->SetDepth(depth);
    return w;
  }
  // Shared by the quads of one test, so that they differ only in pane and depth unless a test
  // replaces it.
  std::shared_ptr<engine::Material> material =
      std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
};

TEST_F(UIWidgetTest, SizePivotAndDepth) {
  UIPane* pane = Pane("pane", 2);
  QuadWidget* w = Quad(pane, 3);
  world.Step();
  // The pane's depth counts in thousands: 2 x 1000 + 3.
  EXPECT_EQ(w->raycastDepth(), 2003);

  // The width is raised to the minimum of 2, so the later SetWidth(2) is an equal size and must
  // not cause a fill.
  w->SetWidth(1);
  EXPECT_EQ(w->width(), 2);
  world.Step();
  const int fills = w->fills;
  w->SetWidth(2);
  world.Step();
  EXPECT_EQ(w->fills, fills) << "an equal size marks nothing";

  w->SetWidth(100);
  w->SetHeight(50);
  w->transform().SetPosition(engine::Vector3(10, 20, 0));
  const engine::Vector3 corner = w->worldCorners()[0];
  // Changing the pivot moves the transform and leaves the rectangle where it is. From the centre
  // (10, 20) of a 100 x 50 widget, the top left is (10 - 50, 20 + 25) = (-40, 45).
  w->SetPivot(Pivot::TopLeft);
  EXPECT_EQ(w->worldCorners()[0], corner);
  EXPECT_EQ(w->transform().position(), engine::Vector3(-40, 45, 0));  // its top-left corner
}

TEST_F(UIWidgetTest, AWidgetSizedByItsScaleBecomesUnitScale) {
  UIPane* pane = Pane("pane");
  for (float s : {10.0f, 5.0f}) {
    engine::SceneObject* o = world.Create("scaled", &pane->transform());
    // Inactive until the scale is set and the widget added, so that the widget first becomes
    // active with that scale in place.
    o->SetActive(false);
    o->transform().SetLocalScale(engine::Vector3(s, s, 1));
    o->AddComponent<QuadWidget>();
    o->SetActive(true);
    // A scale of 10 is replaced by 1, while 5 is kept as an ordinary scale.
    EXPECT_EQ(o->transform().localScale().x, s > 8 ? 1 : s) << s;
  }
}

TEST_F(UIWidgetTest, OrderingIsConsistent) {
  UIPane* back = Pane("back", 0);
  UIPane* front = Pane("front", 1);
  // A copy is a separate material object with equal contents, so the comparison has to tell the
  // two apart.
  auto other = std::make_shared<engine::Material>(*material);
  std::vector<QuadWidget*> all;
  // Gives 2 x 3 x 3 = 18 widgets. The front pane takes indices 0 to 8 and the back pane 9 to 17;
  // depth 1 appears twice to produce near ties.
  for (UIPane* pane : {front, back})
    for (int depth : {1, 0, 1})
      for (auto mat : {material, other, std::shared_ptr<engine::Material>()}) {
        QuadWidget* w = Quad(pane, depth);
        w->mat = mat;
        all.push_back(w);
      }
  world.Step();
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (QuadWidget* a : all)
    for (QuadWidget* b : all) {
      // Swapping the arguments must flip the sign, and a widget compared with itself must give 0.
      // Sorting with an inconsistent comparison has no defined result.
      EXPECT_EQ(sign(UIWidget::CompareFunc(a, b)), -sign(UIWidget::CompareFunc(b, a)));
      // Checks transitivity: if a is not after b and b is not after c, a must not be after c.
      for (QuadWidget* c : all)
        if (UIWidget::CompareFunc(a, b) <= 0 && UIWidget::CompareFunc(b, c) <= 0)
          EXPECT_LE(UIWidget::CompareFunc(a, c), 0);
    }
  QuadWidget* a = all[0];
  QuadWidget* none = all[2];
  EXPECT_EQ(UIWidget::CompareFunc(a, none), -1) << "with a material before without";
  EXPECT_EQ(UIWidget::CompareFunc(all[9], a), -1) << "the back pane first";
}

TEST_F(UIWidgetTest, AlphaZeroClearsOnceAndTinyMovesDoNotRefill) {
  UIPane* pane = Pane("pane");
  QuadWidget* w = Quad(pane);
  world.Step(2);
  ASSERT_TRUE(w->hasVertices());
  int fills = w->fills;
  // A shift of 0.0005 is too small to count as a move.
  w->transform().SetLocalPosition(engine::Vector3(0.0005f, 0, 0));
  world.Step();
  EXPECT_EQ(w->fills, fills);

  w->SetAlpha(0);
  // The first call drops the vertices and reports a change; the second finds nothing left to clear
  // and returns false.
  EXPECT_TRUE(w->UpdateGeometry(pane, false));
  EXPECT_FALSE(w->hasVertices());
  EXPECT_FALSE(w->UpdateGeometry(pane, false));
  world.Step(2);
  EXPECT_FALSE(w->hasVertices());
  w->SetAlpha(1);
  world.Step();
  EXPECT_TRUE(w->hasVertices());
}

TEST_F(UIWidgetTest, DepthToolsAndColliderFitting) {
  UIPane* pane = Pane("pane");
  std::vector<QuadWidget*> ws;
  for (int d : {5, 5, 9}) ws.push_back(Quad(pane, d));
  // One above the highest depth in use, 9.
  EXPECT_EQ(MVUITools::CalculateNextDepth(&pane->sceneObject()), 10);
  // Depths are packed from 0 without gaps and equal ones stay equal: 5, 5, 9 become 0, 0, 1.
  MVUITools::NormalizeWidgetDepths();
  EXPECT_EQ(ws[0]->depth(), 0);
  EXPECT_EQ(ws[1]->depth(), 0);
  EXPECT_EQ(ws[2]->depth(), 1);
  // The return value tells what was moved: 2 for widgets, 1 for a pane, 0 for a null object. For a
  // pane only its own depth is shifted, here from 0 to 3.
  EXPECT_EQ(MVUITools::AdjustDepth(&ws[2]->sceneObject(), 3), 2);
  EXPECT_EQ(ws[2]->depth(), 4);
  EXPECT_EQ(MVUITools::AdjustDepth(&pane->sceneObject(), 3), 1);
  EXPECT_EQ(pane->depth(), 3);
  EXPECT_EQ(MVUITools::AdjustDepth(nullptr, 3), 0);

  engine::SceneObject* o = world.Create("boxed", &pane->transform());
  auto* box = o->AddComponent<engine::BoxCollider2D>();
  auto* w = o->AddComponent<QuadWidget>();
  w->autoResizeBoxCollider = true;
  w->SetPivot(Pivot::BottomLeft);
  w->SetWidth(60);
  // The collider follows the setter without a step. With a bottom-left pivot the centre lies at
  // half the size, so 60 x 100 gives an offset of (30, 50).
  EXPECT_EQ(box->size, engine::Vector2(60, 100));
  EXPECT_EQ(box->offset, engine::Vector2(30, 50));
}

}  // namespace
