/*
 * Each click on a button with a window counts an opening and passes the window a callback, which
 * appends one snapshot to `closings`.
 */
#include "demo_content/scene_support/popup_opener.h"

#include "engine/anim/animator.h"
#include "engine/time/time.h"

void PopupOpener::OnButtonClick() {
  UIWindow* window = popup.get();
  if (!window) return;
  ++openings;
  window->OpenPanel([self = engine::Ref<PopupOpener>(this)](bool result) {
    PopupOpener* opener = self.get();
    if (!opener) return;
    Closing closing;
    closing.result = result;
    closing.timeScale = engine::Time::timeScale();
    // The window is looked up again because it may be gone by now; the result and time scale are
    // still recorded then.
    if (UIWindow* w = opener->popup.get()) {
      if (auto* animator = w->GetComponent<engine::Animator>()) {
        engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        closing.animatorState = info.name;
        closing.normalizedTime = info.normalizedTime;
      }
    }
    opener->closings.push_back(closing);
  });
}
