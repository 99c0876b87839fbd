// UiEventSystem: routes touches to screen-space controls. Each frame, in the input step,
// touches that began are ray-cast against the graphics of the active overlay canvases,
// top-most first (higher canvas sortingOrder, then later in draw order); the control
// under the touch gets the press, the drag and the release (see PointerHandler).
//
// Touches are not taken away from the gesture dispatcher: world gestures still see every
// touch. Code that must not act on a touch that landed on the UI asks IsPointerOverUi.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class Camera;
}  // namespace engine

namespace engine::ui {

class Graphic;

class UiEventSystem : public Behaviour {
 public:
  // Movement (pixels) after which a press becomes a drag.
  float dragThreshold = 10.0f;

  // The system of the running engine, created on a persistent object on first use (an
  // enabled canvas asks for it). Null when no engine is running.
  static UiEventSystem* Instance();
  static UiEventSystem* InstanceOrNull();

  // Whether this frame's touch with that id lies over a raycast target of an active
  // overlay canvas, or was pressed on a UI control and not yet released. It ray-casts the
  // touch where it is now, so gesture code may ask before or after the UI's input step.
  static bool IsPointerOverUi(int touchId);
  // Whether any raycast target of an active overlay canvas lies under the screen point.
  static bool IsPointerOverUi(const Vector2& screenPoint);
  // The raycast targets under the point, top-most first; null / empty when none.
  static Graphic* RaycastTop(const Vector2& screenPoint);
  static std::vector<Graphic*> RaycastAll(const Vector2& screenPoint);

  // The focused control (an input field being edited), or null.
  Behaviour* currentSelected() const;
  void SetSelected(Behaviour* selectable);

  // One frame of touches; the input step calls it with Input::touches().
  void ProcessTouches(const std::vector<Touch>& touches);

  void Awake() override;
  void OnDestroy() override;

 private:
  struct Pointer {
    PointerEventData data;
    Ref<Behaviour> press;  // the handler that took the press
    Ref<Behaviour> drag;   // the handler the touch drags
    bool eligibleForClick = false;
    bool dragStarted = false;
  };
  void Began(const Touch& touch);
  void Moved(const Touch& touch);
  void Ended(const Touch& touch, bool cancelled);
  std::unordered_map<int, Pointer> pointers_;
  Ref<Behaviour> selected_;
};

}  // namespace engine::ui
