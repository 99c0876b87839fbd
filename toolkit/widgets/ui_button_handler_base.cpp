/*
 * Ties a handler to a single click source at start and unties it from a UIButton at destroy. On a
 * UIButton the button does the delaying and OnUIButtonClick tests isEnabled; on a screen-space
 * button the handler delays itself with a routine.
 */
#include "toolkit/widgets/ui_button_handler_base.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

void UIButtonHandlerBase::OnStartCore() {
  if (!button) button = GetComponent<UIButton>();
  if (!button) {
    auto* canvasButton = GetComponent<engine::ui::Button>();
    if (!canvasButton) {
      engine::Log::Warning("Button handler without button", this);
      return;
    }
    // Left in place at destroy; the handle keeps it from reaching a destroyed handler.
    canvasButton->onClick.Add([self = engine::Ref<UIButtonHandlerBase>(this)] {
      if (UIButtonHandlerBase* h = self.get()) h->OnCanvasButtonClickInternal();
    });
    return;
  }
  // Kept because delayed may change after start, while the subscription must be removed from the
  // event it was added to.
  subscribedDelayed_ = delayed;
  UIButton::ClickEvent& event = delayed ? button->OnClickDelayed : button->OnClick;
  subscription_ = event.Add(*this, [this](UIButton& sender) { OnUIButtonClick(sender); });
}

void UIButtonHandlerBase::OnUIButtonClick(UIButton& sender) {
  (void)sender;
  if (isEnabled) OnButtonClick();
}

void UIButtonHandlerBase::OnCanvasButtonClickInternal() {
  if (delayed)
    StartRoutine(DelayedClick());
  else
    OnButtonClick();
}

engine::Routine UIButtonHandlerBase::DelayedClick() {
  co_await engine::Seconds(kCanvasClickDelay);
  OnButtonClick();
}

void UIButtonHandlerBase::OnDestroyCore() {
  // The button may be destroyed before its handler, and id 0 means nothing was subscribed.
  if (UIButton* b = button.get(); b && subscription_ != 0) {
    (subscribedDelayed_ ? b->OnClickDelayed : b->OnClick).Remove(subscription_);
    subscription_ = 0;
  }
}
