// WritableMaskRenderer: the first, standalone writable mask. The mask itself is drawn, as
// the main texture of a quad the size of the mask: empty it is a light white veil, the
// brush paints it opaque or wipes it clear, at once. It reports its filling rate: the share
// of pixels painted more opaque than the veil.
#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/time/routine.h"

namespace engine {
class BoxCollider2D;
}

class WritableMaskRenderer : public engine::Behaviour {
 public:
  static constexpr const char* MaskShaderName = engine::Shader::kSpriteMasked;
  // Alpha of an empty mask's veil.
  static constexpr float kEmptyAlpha = 0.45f;

  engine::Vector2 textureSize = engine::Vector2(256, 256);
  bool createEmpty = true;
  bool centerOrigin = true;          // not read
  bool calculateFillingRate = true;  // not read
  // The mask, owned; none when textureSize was invalid.
  std::shared_ptr<engine::Texture> texture;
  // Fitted to the mask's size at start, when the object has one.
  engine::Ref<engine::BoxCollider2D> boxCollider;
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::Material> material;
  float fillingRate = 0;
  bool isCalculating = false;

  // Brush in opaque white, transparent black (wipes) or any colour, drawn and uploaded at
  // once; without a mask the calls do nothing.
  void WriteCircleMask(const engine::Vector2& center, int radius);
  void ClearCircleMask(const engine::Vector2& center, int radius);
  void WriteCircleColor(const engine::Vector2& center, int radius, const engine::Color& color);
  // Schedules a measurement 0.5 s of game time later unless one is pending.
  void CalculateFillingRate();
  float GetFillingRate() const { return fillingRate; }

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void CreateMaskTexture();
  void BuildMeshAndMaterial();
  engine::Routine MeasureRoutine();

  engine::RoutineHandle measuring_;
};
