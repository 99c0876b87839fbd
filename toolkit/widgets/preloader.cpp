/*
 * Drives a progress bar by stretching a middle piece and moving an end tip after it. Start finds
 * the pieces by name among the children, inactive ones included, and records their widths; until
 * then SetProgress has no middle piece and returns.
 */
#include "toolkit/widgets/preloader.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

void Preloader::Start() {
  for (engine::ui::RectTransform* rect : GetComponentsInChildren<engine::ui::RectTransform>(true)) {
    const std::string& name = rect->sceneObject().name;
    if (name == "loaderMiddle" && !middleTransf) {
      middleTransf = rect;
    } else if (name == "loaderEnd" && !endTransf) {
      endTransf = rect;
      tipSize = rect->rect().width;
    } else if (name == "bg_loader") {
      maxWidth = rect->rect().width;
    }
  }
  SetProgress(0);
}

void Preloader::SetProgress(float value) {
  const float v = std::clamp(value, 0.0f, 1.0f);
  engine::ui::RectTransform* middle = middleTransf.get();
  if (!middle) return;
  // A tip wider than half the bar leaves no room for the middle.
  const float w = std::max(0.0f, v * (maxWidth - 2 * tipSize));
  // With maxWidth 300 and tipSize 20, progress 0.5 gives a middle of 130 and puts the tip at 150.
  middle->SetSizeWithCurrentAnchors(engine::ui::RectAxis::Horizontal, w);
  if (engine::ui::RectTransform* end = endTransf.get())
    end->SetAnchoredPosition(engine::Vector2(tipSize + w, 0));
}
