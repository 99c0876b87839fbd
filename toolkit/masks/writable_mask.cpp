/*
 * Holds the measurement cycle common to the masks: a stroke calls CalculateFillingRate, a routine
 * waits, asks the derived class for its coverage and then reports through Measured. isCalculating
 * marks a pending measurement, so strokes made during the wait share one: strokes at 0, 0.2 and
 * 0.4 s are all counted at 0.5 s.
 */
#include "toolkit/masks/writable_mask.h"

#include "engine/core/log.h"
#include "toolkit/masks/mask_brush.h"
#include "toolkit/masks/mask_quad_owner.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace {
constexpr float kMeasureDelay = 0.5f;
}  // namespace

template <class B>
void WritableMask<B>::WriteCircleMask(const engine::Vector2& center, int radius) {
  WriteCircleColor(center, radius, engine::Color(1, 1, 1, 1));
}

template <class B>
void WritableMask<B>::ClearCircleMask(const engine::Vector2& center, int radius) {
  WriteCircleColor(center, radius, engine::Color(0, 0, 0, 0));
}

template <class B>
void WritableMask<B>::CalculateFillingRate() {
  if (!Mask() || isCalculating) return;
  isCalculating = true;
  measuring_ = this->StartRoutine(MeasureRoutine());
  // Refused on an inactive object: no measurement may stay pending for ever.
  if (!measuring_.IsRunning() && isCalculating) isCalculating = false;
}

template <class B>
void WritableMask<B>::OnEnable() {
  B::OnEnable();
  if (isCalculating && !measuring_.IsRunning()) {
    // The flag outlived its routine; left set, it would make CalculateFillingRate return at once.
    // The delay starts over in full.
    isCalculating = false;
    CalculateFillingRate();
  }
}

template <class B>
std::shared_ptr<engine::Texture> WritableMask<B>::NewMask(float emptyAlpha) {
  int width = 0;
  int height = 0;
  if (!MaskBrush::ValidSize(textureSize, width, height)) {
    engine::Log::Error(MaskBrush::InvalidSizeMessage(textureSize), this);
    return nullptr;
  }
  fillingRate = createEmpty ? 0.0f : 1.0f;
  return MaskBrush::Create(width, height, createEmpty ? emptyAlpha : 1.0f);
}

template <class B>
engine::Routine WritableMask<B>::MeasureRoutine() {
  co_await engine::Seconds(kMeasureDelay);
  // Checked again because the mask can be released during the wait.
  if (Mask()) fillingRate = MeasureCoverage();
  isCalculating = false;
  Measured();
}

// The template bodies live in this source file, so each further base class needs its own
// instantiation here.
template class WritableMask<MaskQuadOwner>;
template class WritableMask<SpriteStripRenderer>;
