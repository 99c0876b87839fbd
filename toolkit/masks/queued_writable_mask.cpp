#include "toolkit/masks/queued_writable_mask.h"

#include "toolkit/masks/mask_brush.h"
#include "toolkit/masks/mask_quad_owner.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

template <class B>
void QueuedWritableMask<B>::WriteCircleColor(const engine::Vector2& center, int radius,
                                             const engine::Color& color) {
  // Without a mask the queue could never be applied: it would only grow.
  if (!this->Mask()) return;
  pendingOperations.Add(WriteOperation{center, radius, color});
  this->CalculateFillingRate();
}

template <class B>
void QueuedWritableMask<B>::OnEnable() {
  if (!this->HasStarted()) return;
  // Deactivating the object ended the routines: take them up again.
  if (this->Mask() && !painting_.IsRunning()) painting_ = this->StartRoutine(PaintingRoutine());
  WritableMask<B>::OnEnable();
}

template <class B>
void QueuedWritableMask<B>::StartPainting() {
  if (this->Mask()) painting_ = this->StartRoutine(PaintingRoutine());
}

template <class B>
void QueuedWritableMask<B>::ApplyPendingOperations() {
  engine::Texture* mask = this->Mask();
  if (!mask) return;
  for (int32_t i = 0; i < pendingOperations.size; ++i) {
    const WriteOperation& op = pendingOperations[i];
    MaskBrush::PaintDisc(*mask, op.Center, op.Radius, op.Color);
  }
  mask->Apply();
  pendingOperations.Clear();
}

template <class B>
float QueuedWritableMask<B>::MeasureCoverage() {
  // Strokes still queued are counted now, so that a scene waiting for a threshold does not
  // sit just below it after the child stopped painting.
  ApplyPendingOperations();
  return MaskBrush::CoveredShare(*this->Mask());
}

template <class B>
engine::Routine QueuedWritableMask<B>::PaintingRoutine() {
  // Applies the queue in the 2nd, 5th, 8th ... frame after the one it started in.
  int counter = 1;
  while (true) {
    co_await engine::NextFrame();
    ++counter;
    if (counter > 2) {
      ApplyPendingOperations();
      counter = 0;
    }
  }
}

template class QueuedWritableMask<MaskQuadOwner>;
template class QueuedWritableMask<SpriteStripRenderer>;
