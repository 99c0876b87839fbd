// QueuedWritableMask: a writable mask whose brush strokes queue and are painted every third
// frame, so that a drag of many discs a frame costs one upload per three frames.
#pragma once

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/time/routine.h"
#include "toolkit/fast_list.h"
#include "toolkit/masks/writable_mask.h"

template <class B>
class QueuedWritableMask : public WritableMask<B> {
 public:
  // One queued brush disc: centre in mask pixels, radius in pixels.
  struct WriteOperation {
    engine::Vector2 Center;
    int Radius = 0;
    engine::Color Color;
  };

  FastList<WriteOperation> pendingOperations;

  // Queues the disc; nothing is drawn at once.
  void WriteCircleColor(const engine::Vector2& center, int radius,
                        const engine::Color& color) override;

  // Takes up the painting and a measurement that deactivating the object ended.
  void OnEnable() override;

 protected:
  // Starts painting the queue, when there is a mask; call once the mask is made.
  void StartPainting();
  // Paints the queued discs in order, uploads the mask and empties the queue.
  void ApplyPendingOperations();
  // Strokes still queued count too.
  float MeasureCoverage() override;

 private:
  engine::Routine PaintingRoutine();

  engine::RoutineHandle painting_;
};
