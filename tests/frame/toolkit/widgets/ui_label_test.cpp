#include "toolkit/widgets/ui_label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/recording_device.h"
#include "frame/localization/ui_localization.h"
#include "tests/frame/toolkit/widgets/widget_test_support.h"

namespace {

using engine::SceneObject;

class UILabelTest : public widgets_test::WidgetTest {
 protected:
  UILabel* MakeLabel(const std::string& text) {
    auto* label = world.Create("label")->AddComponent<UILabel>();
    label->SetText(text);
    return label;
  }
  static const engine::Mesh& MeshOf(const UILabel& label) {
    return *label.GetComponent<engine::MeshFilter>()->sharedMesh;
  }
};

TEST_F(UILabelTest, DrawsOneQuadPerVisibleGlyphCentredOnItsObject) {
  UILabel* label = MakeLabel("Hi there");
  label->mOverflow = UILabel::Overflow::ResizeFreely;
  world.Step();
  ASSERT_NE(label->GetComponent<engine::MeshRenderer>(), nullptr);
  const engine::Mesh& mesh = MeshOf(*label);
  EXPECT_EQ(mesh.vertices.size(), 7u * 4) << "the space has no quad";
  EXPECT_TRUE(mesh.IsValid());
  const engine::Bounds bounds = mesh.bounds();
  EXPECT_NEAR(bounds.center.x, 0, 2);
  EXPECT_NEAR(bounds.center.y, 0, label->fontSize() / 2.0f);
  EXPECT_EQ(label->width(), std::lround(label->printedSize().x));
}

TEST_F(UILabelTest, TheCameraDrawsTheLabelWithTheFontAtlas) {
  auto device = std::make_unique<engine::RecordingDevice>();
  engine::RecordingDevice* recorded = device.get();
  world.engine().SetRenderDevice(std::move(device));
  UILabel* label = MakeLabel("Zibbo");
  label->SetColor(engine::Color::red());
  world.Step(2);
  std::vector<engine::RecordedDraw> draws = recorded->LastFrameDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].objects, std::vector<std::string>{"label"});
  EXPECT_EQ(draws[0].positions.size(), 5u * 4);
  EXPECT_EQ(draws[0].colors[0], engine::Color32(engine::Color::red()));
  const auto texture = draws[0].material.mainTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), label->trueTypeFont()->atlas().width());
}

TEST_F(UILabelTest, TextSettingAndSizes) {
  UILabel* label = MakeLabel("one");
  label->mOverflow = UILabel::Overflow::ResizeHeight;
  const int oneLine = label->height();
  EXPECT_GT(oneLine, 0);
  label->SetText("one\ntwo");
  EXPECT_EQ(label->processedText(), "one\ntwo");
  EXPECT_NEAR(label->height(), 2 * oneLine, 1);
  label->SetText("");
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(label->height(), 0);

  label->SetFontSize(200);
  EXPECT_EQ(label->fontSize(), UILabel::kMaxFontSize);
  label->SetFontSize(-5);
  EXPECT_EQ(label->fontSize(), 0);
  label->SetText("nothing to see");
  world.Step();
  EXPECT_TRUE(MeshOf(*label).vertices.empty()) << "size 0 shows no text";
}

TEST_F(UILabelTest, LongTextWrapsAtSpacesToTheWidth) {
  UILabel* label = MakeLabel("alpha beta gamma delta epsilon");
  label->SetWidth(120);
  const std::string wrapped = label->processedText();
  EXPECT_NE(wrapped.find('\n'), std::string::npos);
  EXPECT_LE(label->printedSize().x, 120);
  std::string joined = wrapped;
  for (char& c : joined)
    if (c == '\n') c = ' ';
  EXPECT_EQ(joined, label->text()) << "only spaces become line breaks";
}

TEST_F(UILabelTest, ALocalizationOnTheSameObjectWritesIntoTheLabel) {
  SceneObject* o = world.Create("title");
  o->SetActive(false);
  auto* localization = o->AddComponent<UILocalization>();
  auto* label = o->AddComponent<UILabel>();
  o->SetActive(true);
  ASSERT_TRUE(localization->textTarget);
  localization->textTarget("Bonjour");
  EXPECT_EQ(label->text(), "Bonjour");
}

TEST_F(UILabelTest, ALocalizationAddedBesideAnAwakeLabelWritesIntoIt) {
  UILabel* label = MakeLabel("old");
  auto* localization = label->sceneObject().AddComponent<UILocalization>();
  localization->ResourceKey = "NoSuchKey";  // a missing key reads as the key itself
  localization->UpdateLabel();
  EXPECT_EQ(label->text(), "NoSuchKey");
}

}  // namespace
