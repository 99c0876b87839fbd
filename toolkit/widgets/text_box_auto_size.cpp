/*
 * A routine polls the line count and resizes the rectangle only when it changes, for example 3
 * lines to 189 units.
 */
#include "toolkit/widgets/text_box_auto_size.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

void TextBoxAutoSize::Start() {
  // Set even when no text is found; it tells OnEnable that later enables must restart the routine.
  started_ = true;
  textComponent = GetComponent<engine::ui::Text>();
  if (textComponent) StartRoutine(CheckSize());
}

void TextBoxAutoSize::OnEnable() {
  // The first enable comes before Start, which starts the routine itself.
  if (started_ && textComponent) StartRoutine(CheckSize());
}

engine::Routine TextBoxAutoSize::CheckSize() {
  while (true) {
    engine::ui::Text* text = textComponent.get();
    if (!text) co_return;
    const int lines = text->lineCount();
    // The count starts at 0, so a text with no lines keeps its original height.
    if (lines != currentRowCount) {
      currentRowCount = lines;
      if (auto* rect = GetComponent<engine::ui::RectTransform>())
        rect->SetSizeWithCurrentAnchors(engine::ui::RectAxis::Vertical,
                                        static_cast<float>(lines) * kRowHeight);
    }
    co_await engine::RealSeconds(0.2f);
  }
}
