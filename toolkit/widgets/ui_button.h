// UIButton: a tap target in the world, on the 2D collider of its object. Raises OnClick at
// an accepted tap and OnClickDelayed 1.0 s of real time later (or at once), and refuses a
// second tap within 1.0 s of real time unless quickTapEnabled.
#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/gestures/tap_recognizer.h"
#include "toolkit/widgets/ui_component.h"

class UIButton : public UIComponent {
 public:
  using ClickEvent = engine::Event<UIButton&>;

  UIButton() = default;

  // Listeners get the button. Add them with their owner (Add(owner, ...)) or remove them
  // when the owner goes.
  ClickEvent OnClick;
  ClickEvent OnClickDelayed;
  // Only its sign counts: 0 or less raises OnClickDelayed together with OnClick; above 0
  // it comes 1.0 s of real time later, whatever the value.
  float eventDelay = 0.4f;
  bool quickTapEnabled = false;
  std::shared_ptr<engine::TapRecognizer> tapRecognizer;
  // Real-time seconds of the last accepted tap.
  float lastClickTime = 0;
  float clickDelay = 0;
  // Real-time seconds of the tap whose delayed event is pending; -1 when none.
  float clickTime = -1;

  void OnStartCore() override;
  void OnUpdateCore() override;
  void OnDestroyCore() override;

  // The recognizer's handler; public so that tests and replays can feed a tap point
  // (screen pixels, y up) without the dispatcher.
  void HandleTap(const engine::Vector2& screenPoint);

  static constexpr float kGuardSeconds = 1.0f;
  static constexpr float kDelayedClickSeconds = 1.0f;

 private:
  bool ContainsScreenPoint(const engine::Vector2& screenPoint) const;
};
