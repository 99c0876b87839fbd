// WritableMaskRenderer3: a standalone writable mask over one sprite-strip frame, whose
// texture comes from the sprite database's texture cache. Brush strokes queue and are
// applied every third frame, as in WritableMaskRenderer2; mask pixel y counts from the top.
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
#include "toolkit/fast_list.h"
#include "toolkit/masks/writable_mask_renderer2.h"

namespace engine {
class BoxCollider2D;
}
class SpriteDatabaseComponent;

class WritableMaskRenderer3 : public engine::Behaviour {
 public:
  using WriteOperation = WritableMaskRenderer2::WriteOperation;

  static constexpr const char* MaskShaderName = engine::Shader::kSpriteMasked2;

  engine::Vector2 textureSize = engine::Vector2(256, 256);
  bool createEmpty = true;
  bool centerOrigin = true;          // not read
  bool calculateFillingRate = true;  // not read
  // The frame shown: strip name without parent prefixes, index truncated toward zero.
  std::string spriteStripName;
  float spriteIndex = 0;
  // Searched for the strip when it holds a database; else the global database.
  engine::Ref<SpriteDatabaseComponent> spriteDatabaseComponent;
  // The mask, owned; none when textureSize was invalid.
  std::shared_ptr<engine::Texture> texture;
  engine::Ref<engine::BoxCollider2D> boxCollider;
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::Material> material;
  float fillingRate = 0;
  bool isCalculating = false;
  FastList<WriteOperation> pendingOperations;

  // As WritableMaskRenderer2: queued, applied every third frame; nothing without a mask.
  void WriteCircleMask(const engine::Vector2& center, int radius);
  void ClearCircleMask(const engine::Vector2& center, int radius);
  void WriteCircleColor(const engine::Vector2& center, int radius, const engine::Color& color);
  void CalculateFillingRate();
  float GetFillingRate() const { return fillingRate; }

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void CreateMaskTexture();
  void BuildMeshAndMaterial();
  void ApplyPendingOperations();
  engine::Routine PaintingRoutine();
  engine::Routine MeasureRoutine();

  engine::RoutineHandle painting_;
  engine::RoutineHandle measuring_;
};
