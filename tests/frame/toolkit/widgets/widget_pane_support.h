// Shared set-up of the pane and label tests: the widget world with a recording device and
// the toolkit's process-wide lists emptied, and helpers for panes and labels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/recording_device.h"
#include "tests/frame/toolkit/widgets/widget_test_support.h"
#include "toolkit/widgets/ui_batch_draw_call.h"
#include "toolkit/widgets/ui_font_material.h"
#include "toolkit/widgets/ui_label.h"
#include "toolkit/widgets/ui_pane.h"

namespace widgets_test {

class PaneTest : public WidgetTest {
 protected:
  void SetUp() override {
    UIWidget::ResetForTests();
    UIPane::ResetForTests();
    UIBatchDrawCall::ResetForTests();
    UIFontMaterial::ResetForTests();
    auto device = std::make_unique<engine::RecordingDevice>();
    recorded = device.get();
    world.engine().SetRenderDevice(std::move(device));
    WidgetTest::SetUp();
  }

  UIPane* Pane(const std::string& name, int depth = 0) {
    auto* pane = world.CreateWith<UIPane>(name);
    pane->SetDepth(depth);
    return pane;
  }
  UILabel* Label(UIPane* pane, const std::string& text, int depth = 0,
                 std::shared_ptr<engine::Font> font = nullptr) {
    auto* label = world.Create(text, &pane->transform())->AddComponent<UILabel>();
    if (font) label->SetTrueTypeFont(std::move(font));
    label->mOverflow = UILabel::Overflow::ResizeFreely;
    label->SetText(text);
    label->SetDepth(depth);
    return label;
  }
  // The names of the objects each draw of the last frame merged, in draw order.
  std::vector<std::string> LastDraws() const {
    std::vector<std::string> out;
    for (const engine::RecordedDraw& d : recorded->LastFrameDraws())
      for (const std::string& o : d.objects) out.push_back(o);
    return out;
  }
  static int LiveDrawCalls() {
    int n = 0;
    for (const auto& ref : UIBatchDrawCall::list)
      if (UIBatchDrawCall* dc = ref.get(); dc && dc->sceneObject().activeSelf()) ++n;
    return n;
  }

  engine::RecordingDevice* recorded = nullptr;
};

}  // namespace widgets_test
