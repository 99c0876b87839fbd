// UIButtonHandlerBase: base of every click handler. Binds itself at start to the UIButton
// on its object (or the one set in `button`) or, without one, to the object's screen-space
// button, and runs OnButtonClick at once or delayed.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"
#include "toolkit/widgets/ui_button.h"
#include "toolkit/widgets/ui_component.h"

class UIButtonHandlerBase : public UIComponent {
 public:
  using AnimationEvent = engine::Event<UIButtonHandlerBase&>;

  UIButtonHandlerBase() = default;

  engine::Ref<UIButton> button;
  // On a UIButton: run on OnClickDelayed instead of OnClick. On a screen-space button: run
  // 0.4 s of scaled time after the click, so never while a window holds the time scale at
  // 0; do not mark the handlers of a window's own buttons delayed.
  bool delayed = false;
  // Raised by an effect when its animation is over.
  AnimationEvent AnimationEnded;

  void OnStartCore() override;
  void OnUpdateCore() override {}
  void OnDestroyCore() override;

  virtual void OnButtonClick() = 0;

  // The screen-space button's listener. Runs whatever isEnabled says.
  void OnCanvasButtonClickInternal();

  static constexpr float kCanvasClickDelay = 0.4f;

 protected:
  void RaiseOnAnimationEnded() { AnimationEnded.Invoke(*this); }

 private:
  void OnUIButtonClick(UIButton& sender);
  engine::Routine DelayedClick();

  int subscription_ = 0;
  bool subscribedDelayed_ = false;
};
