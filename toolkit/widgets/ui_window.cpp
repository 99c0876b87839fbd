/*
 * Runs a shared stack of windows whose last live entry is the top one. OpenPanel hides the window
 * below and pushes this one; ClosePanel takes it off and shows the next. The clock and videos stop
 * with the first window and resume after the last. Each step goes through Animate, which leaves
 * the matching AnimationEnded method to an animation event or calls it at once. ExitAnimationEnded
 * hands the result to the callback, and a later OnUpdateCore switches the object off.
 */
#include "toolkit/widgets/ui_window.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/stage.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "toolkit/video/video_clip_state_machine.h"

bool UIWindow::IsWindowOpen() {
  return TopWindow() != nullptr;
}

UIWindow* UIWindow::TopWindow() {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (UIWindow* w = it->get()) return w;
  return nullptr;
}

std::vector<UIWindow*> UIWindow::OpenWindows() {
  std::vector<UIWindow*> out;
  for (const auto& w : windows)
    if (w) out.push_back(w.get());
  return out;
}

bool UIWindow::BlocksInputThisFrame() {
  // The frame in which the last window closes still counts, so input that closed it can be kept
  // from the scene behind. The stamp keeps an equal frame number under another dispatcher from
  // matching.
  return IsWindowOpen() ||
         (stackEmptiedFrame_ == engine::Time::frameCount() && stackEmptiedEngine_ == EngineStamp());
}

uint64_t UIWindow::EngineStamp() {
  const engine::GestureDispatcher* dispatcher = engine::GestureDispatcher::InstanceOrNull();
  return dispatcher ? dispatcher->GetInstanceID() : 0;
}

void UIWindow::OnStartCore() {
  if (!tapRecognizer) {
    tapRecognizer = std::make_shared<engine::TapRecognizer>();
    tapRecognizer->gestureRecognizedEvent.Add(
        *this, [this](engine::TapRecognizer& r) { HandleTapOutside(r.touchLocation()); });
    engine::GestureDispatcher::AddGestureRecognizer(tapRecognizer, this);
  }
  BindCloseSurface();
}

void UIWindow::OpenPanel(ClosedCallback callback) {
  // Opening a window already in the stack only swaps the callback; result and animation stay as
  // they are.
  if (InStack()) {
    onPanelClosedCallback = std::move(callback);
    return;
  }
  if (UIWindow* top = TopWindow()) {
    top->Animate("Hide");
    top->isEnabled = false;
  } else {
    SetScenePaused(true);
  }
  isOpening = true;
  windows.emplace_back(this);
  ++openCount_;
  // Cancels a switch-off still pending from an earlier exit, which the next update would otherwise
  // apply to the reopened window.
  shouldDeactivate = false;
  dialogResult = false;
  onPanelClosedCallback = std::move(callback);
  // Must precede Animate, which uses the animator only when it is active. The state above is set
  // first too, as without an end event EnterAnimationEnded runs inside that call.
  sceneObject().SetActive(true);
  isOpened_ = true;
  Animate("Enter");
}

void UIWindow::EnterAnimationEnded() {
  isOpening = false;
  isEnabled = true;
}

void UIWindow::ClosePanel() {
  isEnabled = false;
  // Off the stack first, so that TopWindow finds the window below.
  RemoveFromStack(this);
  if (UIWindow* top = TopWindow()) {
    top->Animate("Show");
  } else {
    stackEmptiedFrame_ = engine::Time::frameCount();
    stackEmptiedEngine_ = EngineStamp();
    SetScenePaused(false);
  }
  // Last, so that a window whose exit ends at once finds the stack and the clock already
  // settled when its callback runs.
  Animate("Exit");
}

void UIWindow::ShowAnimationEnded() {
  // Enables whichever window is on top by now, as another may have opened during the animation.
  if (UIWindow* top = TopWindow()) top->isEnabled = true;
}

void UIWindow::ExitAnimationEnded() {
  // A copy, because the callback may call OpenPanel and replace the member while it runs.
  ClosedCallback callback = onPanelClosedCallback;
  isEnabled = false;
  // Set before the callback, so that an OpenPanel inside it can clear it again.
  shouldDeactivate = true;
  // A count of 3 that reads 4 after the callback means the window was reopened in it; the new
  // callback and the opened state are then kept.
  const int opening = openCount_;
  if (callback) {
    callback(dialogResult);
    // The callback may have opened this window again with a new callback and state.
    if (openCount_ == opening) onPanelClosedCallback = nullptr;
  }
  if (openCount_ == opening) isOpened_ = false;
}

void UIWindow::OnUpdateCore() {
  if (shouldDeactivate) {
    shouldDeactivate = false;
    sceneObject().SetActive(false);
    return;
  }
  if (isEnabled && escapeEnabled && EscapePressed() && CanClose() && IsOpened()) {
    isEnabled = false;
    dialogResult = false;
    ClosePanel();
  }
}

bool UIWindow::EscapePressed() {
  return engine::Input::GetKeyDown(engine::KeyCode::Escape);
}

void UIWindow::BindConfirmationButtons() {
  const std::pair<const char*, bool> choices[] = {{"Ok", true}, {"Cancel", false}};
  for (const auto& [name, result] : choices) {
    engine::ui::Button* button = FindButtonBelow(name);
    if (!button) continue;
    button->onClick.Add([self = engine::Ref<UIWindow>(this), result = result] {
      UIWindow* w = self.get();
      // Once closing, a second click must not change the result the callback gets.
      if (!w || !w->InStack()) return;
      w->dialogResult = result;
      w->ClosePanel();
    });
  }
}

// Skips the escapeEnabled, CanClose and IsOpened tests that OnUpdateCore applies.
void UIWindow::CloseOnEscapeAlways() {
  if (isEnabled && EscapePressed()) {
    isEnabled = false;
    dialogResult = false;
    ClosePanel();
  }
}

engine::ui::Button* UIWindow::FindButtonBelow(const std::string& objectName) const {
  for (engine::ui::Button* b : GetComponentsInChildren<engine::ui::Button>(true))
    if (b->sceneObject().name == objectName) return b;
  return nullptr;
}

bool UIWindow::InStack() const {
  return std::find(windows.begin(), windows.end(), this) != windows.end();
}

bool UIWindow::CanDismiss() {
  return isEnabled && AreParentsEnabled() && !isOpening && IsOpened() && CanClose();
}

void UIWindow::HandleTapOutside(const engine::Vector2& screenPoint) {
  if (!CanDismiss()) return;
  const engine::Collider2D* collider = GetComponent<engine::Collider2D>();
  if (!collider) return;
  // The point is tried as it is, then as a world point through the main camera. A hit in either
  // counts as inside, whether the collider is laid out in pixels or in world units.
  if (collider->OverlapPoint(screenPoint)) return;
  if (const engine::Camera* camera = engine::Camera::main()) {
    const engine::Vector3 world =
        camera->ScreenToWorldPoint(engine::Vector3(screenPoint.x, screenPoint.y, 0));
    if (collider->OverlapPoint(engine::Vector2(world.x, world.y))) return;
  }
  dialogResult = false;
  ClosePanel();
}

void UIWindow::HandleCloseSurfaceClick() {
  if (!CanDismiss()) return;
  dialogResult = false;
  ClosePanel();
}

void UIWindow::OnDestroyCore() {
  // Both are read before the removal, which would make them false. Unlike ClosePanel, this path
  // plays no exit and does not call the callback.
  const bool wasTop = TopWindow() == this;
  const bool wasOpen = InStack();
  RemoveFromStack(this);
  if (wasOpen) {
    // A window that goes with its scene must not leave the clock stopped or the window
    // below it switched off for good.
    if (UIWindow* top = TopWindow()) {
      if (wasTop) top->Animate("Show");
    } else {
      SetScenePaused(false);
    }
  }
  if (tapRecognizer) {
    // The handler captures this, so it is removed before the object goes.
    tapRecognizer->gestureRecognizedEvent.RemoveAll();
    engine::GestureDispatcher::RemoveGestureRecognizer(tapRecognizer);
    tapRecognizer.reset();
  }
}

void UIWindow::RemoveFromStack(UIWindow* window) {
  std::erase_if(windows, [](const engine::Ref<UIWindow>& w) { return !w; });
  auto it = std::find(windows.begin(), windows.end(), window);
  if (it != windows.end()) windows.erase(it);
}

void UIWindow::Animate(const std::string& trigger) {
  engine::Animator* animator = GetComponent<engine::Animator>();
  if (animator && animator->isActiveAndEnabled() && animator->controller &&
      animator->controller->FindParameter(trigger) >= 0) {
    // Windows open and close while the time scale is 0.
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    // A trigger left over from an earlier request (an exit asked for twice) would
    // otherwise fire right after the next one.
    for (const char* other : {"Enter", "Exit", "Hide", "Show"})
      if (other != trigger && animator->controller->FindParameter(other) >= 0)
        animator->ResetTrigger(other);
    animator->SetTrigger(trigger);
    // Without a clip event to report the end, the step would never finish, so the end method is
    // then called right away below.
    if (EndsByEvent(*animator, trigger)) return;
  }
  if (trigger == "Enter")
    EnterAnimationEnded();
  else if (trigger == "Exit")
    ExitAnimationEnded();
  else if (trigger == "Hide")
    HideAnimationEnded();
  else if (trigger == "Show")
    ShowAnimationEnded();
}

bool UIWindow::EndsByEvent(const engine::Animator& animator, const std::string& trigger) {
  const engine::AnimatorController* controller = animator.controller.get();
  if (!controller) return false;
  const int parameter = controller->FindParameter(trigger);
  if (parameter < 0) return false;
  // For "Exit" this looks for an event named ExitAnimationEnded on the clip of a state that a
  // transition with an Exit condition leads to.
  const std::string endCall = trigger + "AnimationEnded";
  for (const engine::AnimatorTransition& t : controller->transitions()) {
    bool firedByTrigger = false;
    for (const engine::AnimatorCondition& c : t.conditions)
      firedByTrigger |= c.parameter == parameter && c.mode == engine::AnimatorConditionMode::If;
    if (!firedByTrigger) continue;
    const engine::AnimationClip* clip = controller->ClipOf(t.to);
    if (!clip) continue;
    for (const engine::AnimationEvent& e : clip->events)
      if (e.function == endCall) return true;
  }
  return false;
}

void UIWindow::BindCloseSurface() {
  auto* surface = GetComponent<engine::ui::Button>();
  if (!surface) return;
  surface->onClick.Add([self = engine::Ref<UIWindow>(this)] {
    if (UIWindow* w = self.get()) w->HandleCloseSurfaceClick();
  });
}

void UIWindow::SetScenePaused(bool paused) {
  // Resuming sets the scale to 1, whatever it was before the pause. This happens even without a
  // stage; only the video clips are skipped then.
  engine::Time::SetTimeScale(paused ? 0.0f : 1.0f);
  if (!engine::Stage::CurrentOrNull()) return;
  for (VideoClipStateMachine* clip : engine::FindObjectsOfType<VideoClipStateMachine>()) {
    if (paused)
      clip->Pause();
    else
      clip->Resume();
  }
}
