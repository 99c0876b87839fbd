/*
 * Passes values between widgets: one behaviour reacts to slider changes, the other copies two
 * positions into a line on every update.
 */
#include "demo_content/scene_support/controls_demo_links.h"

#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "toolkit/widgets/preloader.h"
#include "toolkit/widgets/stretch_to_positions.h"
#include "toolkit/widgets/ui_horizontal_slider.h"

void SliderProgress::Start() {
  UIHorizontalSlider* s = slider.get();
  if (!s) return;
  // The value counts as a fraction: 0.256 gives 25.6, shown as "26 %". Nothing is written here
  // before the first change; bar and label are each optional.
  s->OnValueChanged.Add(*this, [this](UIHorizontalSlider& changed) {
    if (Preloader* bar = preloader.get()) bar->SetProgress(changed.Value());
    if (engine::ui::Text* text = valueText.get())
      text->text = std::to_string(static_cast<int>(std::lround(changed.Value() * 100))) + " %";
  });
}

void StretchBetween::Update() {
  StretchToPositions* l = line.get();
  if (!l || !from || !to) return;
  l->startPoint = from->transform().position();
  l->endPoint = to->transform().position();
}
