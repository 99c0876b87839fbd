// UIWindow: base of every modal popup. Keeps the one stack of open windows; while it holds
// any, scaled time stands still and every video clip is paused, and only the top window
// takes input. Opens and closes through the "Enter" and "Exit" animations of its object,
// and hands its dialogResult to the caller's callback once the exit animation has ended.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/gestures/tap_recognizer.h"
#include "engine/math/vector2.h"
#include "toolkit/widgets/ui_layer.h"

namespace engine {
class Animator;
namespace ui {
class Button;
}
}  // namespace engine

class UIWindow : public UILayer {
 public:
  using ClosedCallback = std::function<void(bool)>;

  UIWindow() = default;

  // The Escape (back) key closes the window through the base update.
  bool escapeEnabled = false;
  ClosedCallback onPanelClosedCallback;
  // Handed to the callback; derived windows set it before they call ClosePanel.
  bool dialogResult = false;
  // From OpenPanel until the enter animation has ended.
  bool isOpening = false;
  // Asks the next update to deactivate the window's object.
  bool shouldDeactivate = false;
  std::shared_ptr<engine::TapRecognizer> tapRecognizer;

  // From OpenPanel until the exit animation has ended.
  bool IsOpened() const { return isOpened_; }
  static bool IsWindowOpen();
  // The most recently opened window still open, or null.
  static UIWindow* TopWindow();
  // The open windows, bottom first.
  static std::vector<UIWindow*> OpenWindows();
  // True while a window is open, and for the rest of the frame in which the last one
  // closed: the touch that closed it must not also reach what lay under it.
  static bool BlocksInputThisFrame();

  // Derived windows that override these call the base version first.
  void OnStartCore() override;
  void OnUpdateCore() override;
  void OnDestroyCore() override;

  // Asked before a tap outside, the close surface and Escape close the window.
  virtual bool CanClose() { return true; }
  // Opens the window; the callback (may be empty) receives dialogResult when the exit
  // animation has ended. Opening a window that is already open only replaces the callback.
  virtual void OpenPanel(ClosedCallback callback);
  // Starts closing; the callback runs later, at the end of the exit animation.
  virtual void ClosePanel();

  // Called by the window's animations when they end (registered for animation events).
  void EnterAnimationEnded();
  void ExitAnimationEnded();
  void HideAnimationEnded() {}
  void ShowAnimationEnded();

  // The handlers of a tap anywhere on screen (screen pixels, y up) and of a click on the
  // window's own screen-space button; public so that tests can feed them directly.
  void HandleTapOutside(const engine::Vector2& screenPoint);
  void HandleCloseSurfaceClick();

 protected:
  // Escape went down this frame.
  static bool EscapePressed();

  // The confirmation popups' convention. In OnStartCore, after the base: the first
  // screen-space buttons below the window named "Ok" and "Cancel" close it with true and
  // false, without asking CanClose. In OnUpdateCore, after the base: Escape closes it with
  // false whatever escapeEnabled says.
  void BindConfirmationButtons();
  void CloseOnEscapeAlways();
  // The first screen-space button below the window (inactive ones too) with that object
  // name, or null.
  engine::ui::Button* FindButtonBelow(const std::string& objectName) const;
  // The first T below the window (inactive objects too) on an object of that name, or null.
  template <class T>
  T* FindBelow(const std::string& objectName) const {
    for (T* c : GetComponentsInChildren<T>(true))
      if (c->sceneObject().name == objectName) return c;
    return nullptr;
  }

 private:
  bool CanDismiss();
  bool InStack() const;
  // Fires the animator trigger; a window without an animator (or a state to play) gets the
  // matching end call at once, so it never hangs half open or half closed.
  void Animate(const std::string& trigger);
  // True when the trigger starts a clip that ends with the matching end call.
  static bool EndsByEvent(const engine::Animator& animator, const std::string& trigger);
  // Listens to the screen-space button on the window's own object, if any.
  void BindCloseSurface();
  static void SetScenePaused(bool paused);
  static void RemoveFromStack(UIWindow* window);

  bool isOpened_ = false;
  // Counts real openings, so that a closed callback that opens the window again is seen.
  int openCount_ = 0;
  // The stack, bottom first. Windows are removed when destroyed; a dead entry is skipped.
  static inline std::vector<engine::Ref<UIWindow>> windows;
  // When the stack last became empty: the frame, and the dispatcher of that engine (tests
  // run many engines whose frame counts repeat).
  static inline int stackEmptiedFrame_ = -1;
  static inline uint64_t stackEmptiedEngine_ = 0;
  static uint64_t EngineStamp();
};
