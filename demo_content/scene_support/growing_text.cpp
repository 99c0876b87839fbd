/*
 * Runs one endless routine that rebuilds the text word by word.
 */
#include "demo_content/scene_support/growing_text.h"

#include "toolkit/widgets/ui_label.h"

void GrowingText::Start() {
  StartRoutine(Grow());
}

engine::Routine GrowingText::Grow() {
  for (;;) {
    std::string text = start;
    if (auto* label = GetComponent<UILabel>()) label->SetText(text);
    for (const std::string& word : words) {
      co_await engine::Seconds(interval);
      text += " " + word;
      if (auto* label = GetComponent<UILabel>()) label->SetText(text);
    }
    // The full text stays for four more intervals, 2 seconds at the default 0.5, before starting
    // over.
    co_await engine::Seconds(interval * 4);
  }
}
