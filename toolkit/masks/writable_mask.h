// WritableMask: what every writable mask shares, on top of the behaviour `B` it extends: its
// settings, the brush calls and the filling-rate measurement 0.5 s of game time after a stroke.
#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"
#include "engine/time/routine.h"

template <class B>
class WritableMask : public B {
 public:
  // Mask size in pixels, truncated toward zero when the mask is made at start.
  engine::Vector2 textureSize = engine::Vector2(256, 256);
  // Start empty (rate 0) rather than full (opaque, rate 1).
  bool createEmpty = true;
  bool calculateFillingRate = true;  // not read
  float fillingRate = 0;
  bool isCalculating = false;

  // Brush in opaque white (paints), transparent black (wipes) or any colour; without a mask
  // the calls do nothing.
  void WriteCircleMask(const engine::Vector2& center, int radius);
  void ClearCircleMask(const engine::Vector2& center, int radius);
  virtual void WriteCircleColor(const engine::Vector2& center, int radius,
                                const engine::Color& color) = 0;
  // Schedules a measurement 0.5 s of game time later unless one is pending.
  void CalculateFillingRate();
  // As last measured (or as set when the mask was made): a threshold test may lag the
  // strokes by up to 0.5 s.
  float GetFillingRate() const { return fillingRate; }

  // Takes up a measurement that deactivating the object ended.
  void OnEnable() override;

 protected:
  // The mask; null when textureSize was invalid.
  virtual engine::Texture* Mask() const = 0;
  // The share of the mask that counts as covered, when a measurement is due.
  virtual float MeasureCoverage() = 0;
  // Called once a measurement has set fillingRate.
  virtual void Measured() {}

  // A mask of textureSize filled with white at `emptyAlpha` when createEmpty, else opaque,
  // and the rate it starts with; null, with the error logged, when the size is invalid.
  std::shared_ptr<engine::Texture> NewMask(float emptyAlpha);

 private:
  engine::Routine MeasureRoutine();

  engine::RoutineHandle measuring_;
};
