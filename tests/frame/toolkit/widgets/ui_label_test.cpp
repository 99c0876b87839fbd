/*
 * Checks how UILabel turns text, font size and overflow mode into a size, a processed string and
 * quad geometry. Labels are made under a pane in a test world; layout results are read straight
 * from the label, while geometry cases step the world first so that the pane fills the vertices.
 * Later cases cover a font that fails to load and the localization components that supply text and
 * fonts.
 */
#include "toolkit/widgets/ui_label.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/text/text_mesh.h"
#include "frame/localization/ui_localization.h"
#include "tests/frame/toolkit/widgets/widget_pane_support.h"

namespace {

using widgets_test::PaneTest;

class UILabelTest : public PaneTest {
 protected:
  // Makes a label under the fixture's one pane, which is created on first use unless the test has
  // set it already.
  UILabel* Make(const std::string& text, UILabel::Overflow overflow, int width = 100,
                int height = 100) {
    pane = pane ? pane : Pane("pane");
    auto* label = world.Create("label", &pane->transform())->AddComponent<UILabel>();
    // Set ahead of size and text, so that these already apply under the wanted mode.
    label->mOverflow = overflow;
    label->SetWidth(width);
    label->SetHeight(height);
    label->SetText(text);
    return label;
  }
  UIPane* pane = nullptr;
};

TEST_F(UILabelTest, TextAndSizeSetters) {
  UILabel* label = Make("one", UILabel::Overflow::ResizeHeight);
  const int oneLine = label->height();
  // One line is 16 high, so the two-line text below gives 32.
  EXPECT_EQ(oneLine, 16);
  label->SetText("one\ntwo");
  EXPECT_EQ(label->processedText(), "one\ntwo");
  EXPECT_EQ(label->height(), 32);
  label->SetText("");
  EXPECT_EQ(label->text(), "");
  // Clears the mark left by the setters above, so the check sees only what the repeated call does.
  label->SetHasChanged(false);
  label->SetText("");
  EXPECT_FALSE(label->hasChanged()) << "empty on empty does nothing";
  label->SetText("x");
  label->SetHasChanged(false);
  label->SetText("x");
  EXPECT_FALSE(label->hasChanged()) << "an equal text does nothing";

  // Both ends are clamped: 200 becomes kMaxFontSize and -5 becomes 0. At size 0 the processed text
  // is empty.
  label->SetFontSize(200);
  EXPECT_EQ(label->fontSize(), UILabel::kMaxFontSize);
  // A scale other than one, to show that it has been reset to one once the text is processed.
  label->transform().SetLocalScale(engine::Vector3(3, 3, 1));
  label->SetFontSize(-5);
  EXPECT_EQ(label->fontSize(), 0);
  EXPECT_EQ(label->processedText(), "");
  EXPECT_EQ(label->transform().localScale(), engine::Vector3::one());

  // The width has a lower bound of 2.
  label->SetWidth(1);
  EXPECT_EQ(label->width(), 2);
  label->SetHasChanged(false);
  label->SetEffectColor(engine::Color::red());
  EXPECT_FALSE(label->hasChanged()) << "no effect: the colour is only stored";
}

TEST_F(UILabelTest, OverflowModes) {
  // Shrinks until the wrapped text fits its height; the scale is printed / font size.
  UILabel* shrink =
      Make("a rather long text that needs room", UILabel::Overflow::ShrinkContent, 100, 20);
  EXPECT_LT(shrink->printedFontSize(), 16);
  EXPECT_FLOAT_EQ(shrink->scale(), shrink->printedFontSize() / 16.0f);
  // Nothing fits: it stops at size 2, keeping that layout.
  shrink->SetHeight(2);
  // Called for its effect: it brings the layout up to date with the new height before the printed
  // size is read.
  shrink->processedText();
  EXPECT_EQ(shrink->printedFontSize(), 2);

  // The 10 x 10 passed in is only a starting size; the label grows to its two lines, 2 x 16 = 32
  // high.
  UILabel* freely = Make("grows\nfreely wide", UILabel::Overflow::ResizeFreely, 10, 10);
  EXPECT_GT(freely->width(), 50);
  EXPECT_EQ(freely->height(), 32);
  EXPECT_EQ(freely->processedText(), "grows\nfreely wide");

  UILabel* clamp = Make("one two three four five", UILabel::Overflow::ClampContent, 40, 100);
  // At most two lines may remain, which means exactly one line break in the processed text.
  clamp->SetMaxLineCount(2);
  clamp->SetOverflowMethod(UILabel::Overflow::ClampContent);
  EXPECT_EQ(std::count(clamp->processedText().begin(), clamp->processedText().end(), '\n'), 1);
}

TEST_F(UILabelTest, CentredPivotCentresTheTextBlockAndEffectsAddCopies) {
  UILabel* label = Make("Hi", UILabel::Overflow::ResizeFreely);
  world.Step(2);
  const GeometryCache& g = label->geometry();
  // Two glyphs with four vertices each.
  ASSERT_EQ(g.verts.size, 8);
  float lo = 1e9f, hi = -1e9f, left = 1e9f, right = -1e9f;
  for (const engine::Vector3& v : g.verts) {
    lo = std::min(lo, v.y), hi = std::max(hi, v.y);
    left = std::min(left, v.x), right = std::max(right, v.x);
  }
  EXPECT_NEAR((left + right) / 2, 0, 1.5f);
  EXPECT_GT(hi, 0);
  EXPECT_LT(lo, 0);
  // A 16-high line centred on the pivot reaches from -8 to 8; the extra half unit is tolerance.
  EXPECT_LE(hi, 8.5f);
  EXPECT_GE(lo, -8.5f);

  label->SetEffectStyle(UILabel::Effect::Shadow);
  world.Step();
  // One shadow copy doubles the 8 vertices. Vertex 0 is the shadow of vertex 8, the first one of
  // the text itself.
  ASSERT_EQ(label->geometry().verts.size, 16);
  // The shadow comes first, one right and one down, in the effect colour.
  EXPECT_EQ(label->geometry().verts[0].x, label->geometry().verts[8].x + 1);
  EXPECT_EQ(label->geometry().verts[0].y, label->geometry().verts[8].y - 1);
  EXPECT_EQ(label->geometry().cols[0], engine::Color32(0, 0, 0, 255));
  label->SetEffectStyle(UILabel::Effect::Outline);
  world.Step();
  // Four outline copies and the text make 5 x 8 = 40 vertices. The text is written last, so vertex
  // 39 carries its colour.
  EXPECT_EQ(label->geometry().verts.size, 40);
  EXPECT_EQ(label->geometry().cols[39], engine::Color32(255, 255, 255, 255)) << "text on top";
}

TEST_F(UILabelTest, AFontThatFailsToLoadGivesOneErrorAndAnEmptyLabel) {
  engine::LogCapture log;
  std::shared_ptr<engine::Font> bad = engine::Font::Load("/nonexistent/NoSuchFont.ttf");
  // The error comes from the load itself. The same count at the end shows that using the failed
  // font logs nothing more.
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
  UILabel* label = Make("text", UILabel::Overflow::ResizeFreely);
  label->SetTrueTypeFont(bad);
  world.Step(2);
  EXPECT_FALSE(label->hasVertices());
  EXPECT_EQ(LiveDrawCalls(), 0);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(UILabelTest, ALocalizationOnTheObjectSetsTheText) {
  // Fills the fixture's pane directly, since this label is not built through Make.
  pane = Pane("pane");
  engine::SceneObject* o = world.Create("localized", &pane->transform());
  auto* localization = o->AddComponent<UILocalization>();
  auto* label = o->AddComponent<UILabel>();
  // The test never sets textTarget itself; having both components on one object is enough to
  // connect it to the label.
  ASSERT_TRUE(localization->textTarget);
  localization->textTarget("Hallo");
  EXPECT_EQ(label->text(), "Hallo");
}

TEST_F(UILabelTest, FontLocalizationGivesALabelAndATextMeshTheirFont) {
  std::shared_ptr<engine::Font> font = engine::Font::Load(engine::Font::kDefaultFontPath);
  ASSERT_TRUE(font);
  UILabel* label = Make("Hello", UILabel::Overflow::ShrinkContent);
  UIFontLocalization::InitUILabel(*label, font);
  EXPECT_EQ(label->trueTypeFont(), font);

  auto* mesh = world.Create("mesh")->AddComponent<engine::TextMesh>();
  mesh->SetText("Hello");
  UIFontLocalization::InitTextMesh(*mesh, font);
  EXPECT_EQ(mesh->font, font);
  // Only the TextMesh was added here, so the renderer and its material have to be in place once
  // InitTextMesh returns.
  auto* renderer = mesh->sceneObject().GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(renderer && renderer->sharedMaterial && renderer->sharedMaterial->mainTexture());
  // The texture name contains the font's name, which ties the material to this font and not to
  // some other texture.
  EXPECT_NE(renderer->sharedMaterial->mainTexture()->name.find(font->name()), std::string::npos);
}

}  // namespace
