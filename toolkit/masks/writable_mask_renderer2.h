// WritableMaskRenderer2: a sprite-strip renderer with a paintable mask. The strip frame
// shows where the mask is covered (white brush) and hides where it is clear (wiped), and
// the renderer measures its filling rate: the share of covered mask pixels.
//
// Brush strokes queue and are applied every third frame; each stroke schedules one
// measurement 0.5 s of game time later unless one is pending (it waits while the time
// scale is 0). Mask pixel y counts from the top of the drawn picture.
#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/time/routine.h"
#include "toolkit/fast_list.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

class WritableMaskRenderer2 : public SpriteStripRenderer {
 public:
  // One queued brush disc: centre in mask pixels, radius in pixels.
  struct WriteOperation {
    engine::Vector2 Center;
    int Radius = 0;
    engine::Color Color;
  };

  static constexpr const char* MaskShaderName = engine::Shader::kSpriteMasked2;

  // Mask size in pixels, truncated toward zero when the mask is made at start.
  engine::Vector2 textureSize = engine::Vector2(256, 256);
  // Start empty (transparent, rate 0) rather than full (opaque, rate 1).
  bool createEmpty = true;
  bool calculateFillingRate = true;  // not read
  // The mask, owned; none when textureSize was invalid.
  std::shared_ptr<engine::Texture> maskTexture;
  float fillingRate = 0;
  bool isCalculating = false;
  FastList<WriteOperation> pendingOperations;

  // Brush in opaque white (paints), transparent black (wipes) or any colour. Nothing is
  // drawn at once; without a mask the calls do nothing.
  void WriteCircleMask(const engine::Vector2& center, int radius);
  void ClearCircleMask(const engine::Vector2& center, int radius);
  void WriteCircleColor(const engine::Vector2& center, int radius, const engine::Color& color);
  // Schedules a measurement unless one is pending.
  void CalculateFillingRate();
  // As last measured (or as set when the mask was made): a threshold test may lag the
  // strokes by up to 0.5 s.
  float GetFillingRate() const { return fillingRate; }

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  std::string GetShaderName() override;
  void InitializeMaterial(const std::string& shaderName) override;
  void InitializeMesh(const engine::Rect& stripRect, float xTexStart, float yTexStart,
                      float xTexEnd, float yTexEnd, const engine::Vector3& posOffset) override;

 private:
  void CreateMaskTexture();
  // Paints the queued discs in order, uploads the mask and empties the queue.
  void ApplyPendingOperations();
  engine::Routine PaintingRoutine();
  engine::Routine MeasureRoutine();

  engine::RoutineHandle painting_;
  engine::RoutineHandle measuring_;
};
