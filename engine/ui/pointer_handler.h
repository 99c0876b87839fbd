// PointerHandler: what a UI control implements to receive the touches the event system
// routes to it. A press goes to the first handler, on the touched graphic's object or
// its ancestors, whose HandlesPress is true; drags go to the first whose HandlesDrag is
// true. The handler must be an enabled Behaviour on an active object to be found.
#pragma once

#include "engine/math/vector2.h"

namespace engine::ui {

struct PointerEventData {
  int touchId = 0;
  Vector2 position;       // now, screen pixels from the bottom-left
  Vector2 pressPosition;  // where the touch began
  Vector2 delta;          // since the previous event of this touch
  bool dragging = false;  // the touch moved beyond the drag threshold
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  // False: drags start at the first movement (sliders follow the finger at once).
  virtual bool UsesDragThreshold() const { return true; }
  virtual void OnPointerDown(const PointerEventData& e) { (void)e; }
  virtual void OnPointerUp(const PointerEventData& e) { (void)e; }
  // The touch ended over the same handler it pressed, without being taken by another
  // handler's drag.
  virtual void OnPointerClick(const PointerEventData& e) { (void)e; }
  virtual void OnBeginDrag(const PointerEventData& e) { (void)e; }
  virtual void OnDrag(const PointerEventData& e) { (void)e; }
  virtual void OnEndDrag(const PointerEventData& e) { (void)e; }
  // Focus for keyboard input (input fields): a press on a handler selects it, a press
  // anywhere else deselects it.
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

}  // namespace engine::ui
