/*
 * Checks how UIPane sorts its widgets, batches them into UIBatchDrawCall objects and keeps those
 * in step with changes. Tests place labels in panes, step the world so that the panes do their
 * work, and then compare the live draw calls, the recorded draws of the last frame and the meshes.
 * Widgets are batched in depth order, so a change of material in the middle splits a batch. The
 * later cases cover clipping, the limits on uploaded vertices and shaders that have no clipped
 * variant.
 */
#include "toolkit/widgets/ui_pane.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/render/shader.h"
#include "tests/frame/toolkit/widgets/widget_pane_support.h"

namespace {

using widgets_test::PaneTest;

// A second font, whose labels cannot share a batch with the default one. It is read from a fixed
// system path, so it must be installed there.
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The names expected for recorded draws: a fixed prefix and the font's name in brackets.
const std::string kSans = "_MyUIBatchDrawCall [DejaVuSans]";
const std::string kSansBold = "_MyUIBatchDrawCall [DejaVuSans-Bold]";

TEST_F(PaneTest, OneFontBatchesAnotherFontSplitsInSortedOrder) {
  UIPane* pane = Pane("pane");
  // Equal and mixed depths, enabled out of order.
  for (int depth : {5, 2, 4, 1, 2}) Label(pane, "d" + std::to_string(depth), depth);
  world.Step(2);
  EXPECT_EQ(LiveDrawCalls(), 1);
  EXPECT_EQ(LastDraws(), (std::vector<std::string>{kSans}));

  // Depth 3 falls between 1, 2, 2 and 4, 5. The sorted run becomes sans, bold, sans, so one batch
  // turns into three.
  Label(pane, "bold", 3, engine::Font::Load(kBold));
  world.Step(2);
  EXPECT_EQ(LiveDrawCalls(), 3);
  EXPECT_EQ(LastDraws(), (std::vector<std::string>{kSans, kSansBold, kSans}));
  EXPECT_EQ(pane->drawCallCount(), 3);
}

TEST_F(PaneTest, TheLowerPaneDrawsFirstAndDoesTheWork) {
  // The front pane is made first, so the order checked below can only come from depth, not from
  // creation.
  UIPane* front = Pane("front", 1);
  UIPane* back = Pane("back", 0);
  Label(front, "F");
  Label(back, "B");
  world.Step(2);
  ASSERT_EQ(UIPane::instances.size, 2);
  EXPECT_EQ(UIPane::instances[0].get(), back);
  ASSERT_EQ(LiveDrawCalls(), 2);
  // Created in the sorted order, which is the order they draw in.
  EXPECT_EQ(LastDraws().size(), 2u);
  // The list of draw calls follows the pane order, with the back pane's call ahead.
  EXPECT_EQ(UIBatchDrawCall::list[0]->panel(), back);
  EXPECT_EQ(UIBatchDrawCall::list[1]->panel(), front);
}

TEST_F(PaneTest, DisablingAPaneRemovesItsDrawCallsAndNoFrameDrawsOldAndNew) {
  UIPane* pane = Pane("pane");
  UILabel* a = Label(pane, "a");
  Label(pane, "b");
  world.Step(2);
  ASSERT_EQ(LiveDrawCalls(), 1);

  // One step is enough in both directions: the calls are gone in the frame after disabling and
  // back in the frame after enabling.
  pane->SetEnabled(false);
  world.Step();
  EXPECT_EQ(LiveDrawCalls(), 0);
  EXPECT_TRUE(LastDraws().empty());
  pane->SetEnabled(true);
  world.Step();
  EXPECT_EQ(LiveDrawCalls(), 1);
  EXPECT_EQ(LastDraws(), (std::vector<std::string>{kSans}));

  // A depth change rebuilds every draw call in the frame: only the new one draws.
  a->SetDepth(7);
  world.Step();
  EXPECT_EQ(LastDraws(), (std::vector<std::string>{kSans}));
  // A second entry here would mean that the old and the rebuilt draw call were both drawn in one
  // frame.
  EXPECT_EQ(recorded->LastFrameDraws().size(), 1u);

  // A label switched off leaves the others drawn, and comes back when switched on.
  const size_t both = recorded->LastFrameDraws()[0].positions.size();
  a->SetEnabled(false);
  world.Step();
  ASSERT_EQ(recorded->LastFrameDraws().size(), 1u);
  // Both labels hold a single letter and so add equal shares; with one switched off, half of the
  // positions remain.
  EXPECT_EQ(recorded->LastFrameDraws()[0].positions.size(), both / 2);
  // A disabled label also lets go of its pane.
  EXPECT_EQ(a->panelIfAny(), nullptr);
  a->SetEnabled(true);
  world.Step();
  EXPECT_EQ(recorded->LastFrameDraws()[0].positions.size(), both);
}

TEST_F(PaneTest, AnIdleFrameUploadsNothingAndAChangeRefillsOneDrawCall) {
  UIPane* pane = Pane("pane");
  UILabel* a = Label(pane, "abc");
  Label(pane, "def");
  world.Step(3);
  UIBatchDrawCall* dc = UIBatchDrawCall::list[0].get();
  // Holding the mesh keeps it alive, so that comparing pointers later is a sound test for "the
  // same mesh".
  const std::shared_ptr<engine::Mesh> shown = dc->currentMesh();
  world.Step(3);
  EXPECT_EQ(dc->currentMesh(), shown) << "nothing changed, nothing uploaded";
  a->SetText("abcd");
  world.Step();
  EXPECT_EQ(UIBatchDrawCall::list[0].get(), dc) << "refilled, not rebuilt";
  // The draw call stays the same object, but the new vertices go into a different mesh from the
  // one last shown.
  EXPECT_NE(dc->currentMesh(), shown);
  // "abcd" and "def" are 7 letters, with 4 vertices each.
  EXPECT_EQ(dc->currentMesh()->vertices.size(), 7u * 4);
}

TEST_F(PaneTest, AWidgetWithoutAPaneGetsOneOnItsRoot) {
  engine::SceneObject* root = world.Create("root");
  auto* label = world.Create("label", &root->transform())->AddComponent<UILabel>();
  label->SetText("x");
  world.Step(2);
  // The pane is created on the root of the hierarchy, not on the label's own object.
  EXPECT_NE(root->GetComponent<UIPane>(), nullptr);
  EXPECT_EQ(label->panel(), root->GetComponent<UIPane>());
  EXPECT_EQ(LiveDrawCalls(), 1);
}

TEST_F(PaneTest, AlphaClipGraceAndConstraints) {
  UIPane* pane = Pane("pane");
  // Alpha is capped at 1.
  pane->SetAlpha(1.5f);
  EXPECT_EQ(pane->alpha(), 1);
  pane->SetAlpha(0.5f);
  EXPECT_EQ(pane->alpha(), 0.5f);

  pane->SetClipping(UIBatchDrawCall::Clipping::SoftClip);
  // The range is centre x, centre y, width, height. 200 wide around 0 covers -100 to 100, so a
  // label at x = 500 lies outside.
  pane->SetClipRange(engine::Vector4(0, 0, 200, 100));
  UILabel* far = Label(pane, "far");
  far->transform().SetLocalPosition(engine::Vector3(500, 0, 0));
  world.Step(2);
  EXPECT_FALSE(far->hasVertices()) << "outside the clip rectangle";
  // Moving the clip rectangle draws everything until 0.15 s after the last move.
  pane->SetClipRange(engine::Vector4(1, 0, 200, 100));
  world.Step();
  EXPECT_TRUE(far->hasVertices());
  // After the grace the next move culls it again.
  StepReal(0.25f);
  // The wait alone is not what is tested: the label has to move again, here by one unit, for the
  // pane to judge its visibility anew.
  far->transform().SetLocalPosition(engine::Vector3(501, 0, 0));
  world.Step();
  EXPECT_FALSE(far->hasVertices());

  engine::Bounds inside(engine::Vector3(0, 0, 0), engine::Vector3(10, 10, 0));
  // A box already inside needs no move, and the result is false.
  EXPECT_FALSE(pane->ConstrainTargetToBounds(&far->transform(), inside, false));
  engine::Bounds outside(engine::Vector3(300, 0, 0), engine::Vector3(10, 10, 0));
  // Asking for a move that is not immediate throws, but only when a move is needed: the call above
  // passed false as well and returned normally.
  EXPECT_THROW(pane->ConstrainTargetToBounds(&far->transform(), outside, false), std::logic_error);
  EXPECT_TRUE(pane->ConstrainTargetToBounds(&far->transform(), outside, true));
  // The bounds are updated in place. The clip centre 1 plus half width 100, less a margin of 40
  // and the box's half width 5, puts the centre at 56.
  EXPECT_FLOAT_EQ(outside.center.x, 1 + 100 - 40 - 5);
}

TEST_F(PaneTest, DrawCallUpload) {
  UIPane* pane = Pane("pane");
  pane->SetClipping(UIBatchDrawCall::Clipping::SoftClip);
  pane->SetClipRange(engine::Vector4(0, 0, 200, 100));
  pane->SetClipSoftness(engine::Vector2(0, 20));
  Label(pane, "abc");
  world.Step(2);
  UIBatchDrawCall* dc = UIBatchDrawCall::list[0].get();
  ASSERT_NE(dc, nullptr);
  // Each quad gives two triangles, 0 1 2 and 2 3 0, and the indices move on by 4 for the next
  // quad.
  EXPECT_EQ(dc->currentMesh()->triangles.values(),
            (std::vector<uint32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8}));
  // Sharpness is half the clip size divided by the softness: 50 / 20 = 2.5 in y. A softness of 0
  // in x has no quotient and gives 1000, a practically hard edge.
  EXPECT_EQ(dc->dynamicMaterial()->GetVector("_ClipSharpness"), engine::Vector4(1000, 2.5f, 0, 0));
  EXPECT_EQ(dc->dynamicMaterial()->shader->name(), "Unlit/Text (SoftClip)");
  dc->SetRenderQueue(5);
  EXPECT_EQ(dc->renderQueue(), 0);

  // Fills the three lists with n quads of default vertices. Only the counts matter to the checks
  // below.
  auto quads = [](int n, FastList<engine::Vector3>& v, FastList<engine::Vector2>& u,
                  FastList<engine::Color32>& c) {
    v.Clear();
    u.Clear();
    c.Clear();
    for (int i = 0; i < n * 4; ++i) {
      v.Add({});
      u.Add({});
      c.Add({});
    }
  };
  FastList<engine::Vector3> v;
  FastList<engine::Vector2> u;
  FastList<engine::Color32> c;
  engine::LogCapture log;
  // 16249 x 4 = 64996, the largest whole number of quads below 65000, and it is still uploaded.
  quads(16249, v, u, c);
  dc->Set(v, nullptr, nullptr, u, c);
  EXPECT_EQ(dc->currentMesh()->vertices.size(), 64996u);

  // A new draw call uploads into "Mesh1 for", then "Mesh0 for", in turn.
  auto* fresh = world.Create("fresh")->AddComponent<UIBatchDrawCall>();
  auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Text"));
  // The material's name becomes part of the mesh names checked below.
  material->name = "M";
  fresh->SetBaseMaterial(material);
  quads(3, v, u, c);
  for (const char* name : {"Mesh1 for M", "Mesh0 for M", "Mesh1 for M"}) {
    fresh->Set(v, nullptr, nullptr, u, c);
    EXPECT_EQ(fresh->currentMesh()->name, name);
  }
  // 16250 x 4 = 65000 is already refused, so the limit itself is not allowed.
  quads(16250, v, u, c);
  dc->Set(v, nullptr, nullptr, u, c);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Too many vertices on one panel: 65000"));
  // One more vertex gives 65001, which is not a multiple of 4 and gets the message about quads.
  v.Add({});
  dc->Set(v, nullptr, nullptr, u, c);
  EXPECT_TRUE(log.Contains(engine::LogType::Error,
                           "UIWidgets must fill the buffer with 4 vertices per quad. Found 65001"));
}

TEST_F(PaneTest, AShaderWithoutAClippedVariantIsReportedOnceAndDrawsUnclipped) {
  UIPane* pane = Pane("pane");
  pane->SetClipping(UIBatchDrawCall::Clipping::AlphaClip);
  auto* label = Label(pane, "x");
  world.Step(2);
  UIBatchDrawCall* dc = UIBatchDrawCall::list[0].get();
  auto plain = std::make_shared<engine::Material>(engine::Shader::Find("Sprites/Default"));
  // Starts after the setup, so that only errors from the material change onwards are counted.
  engine::LogCapture log;
  dc->SetBaseMaterial(plain);
  dc->RebuildMaterial();
  dc->SetClipping(UIBatchDrawCall::Clipping::None);
  world.Step(3);
  // One error in all for the rebuild and the three frames after it, not one per frame.
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
  EXPECT_TRUE(log.Contains("Sprites/Default doesn't have a clipped shader version for AlphaClip"));
  EXPECT_FALSE(dc->isClipped());
  (void)label;
}

}  // namespace
