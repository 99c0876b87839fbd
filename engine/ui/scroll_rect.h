// ScrollRect: a viewport onto a larger content rectangle that drags move, clamped so the
// content never leaves a gap at either end. normalizedPosition (0, 0) shows the content's
// bottom-left, (1, 1) its top-right.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/rect.h"
#include "engine/ui/pointer_handler.h"

namespace engine::ui {

class RectTransform;
class Scrollbar;

class ScrollRect : public Behaviour, public PointerHandler {
 public:
  Ref<RectTransform> content;
  // None: the ScrollRect's own rectangle.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  // Optional bars kept in step with the position both ways.
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  Event<Vector2> onValueChanged;

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(const Vector2& p);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);

  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  RectTransform* ViewRect() const;
  // Content and viewport bounds in the viewport's local space.
  void Measure(Rect& view, Rect& contentRect) const;
  void SetAxis(int axis, float value);
  float AxisPosition(int axis) const;
  void Clamp();
  void SyncScrollbars();
  Vector2 dragStartContent_;
  Vector2 dragStartPointer_;
  Vector2 lastReported_{-1.0f, -1.0f};
  int hScrollbarListener_ = 0;
  int vScrollbarListener_ = 0;
};

}  // namespace engine::ui
