#include "toolkit/masks/writable_mask_renderer2.h"

#include "engine/core/log.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/masks/mask_brush.h"

namespace {
constexpr float kMeasureDelay = 0.5f;
constexpr const char* kMaskTex = "_MaskTex";
}  // namespace

void WritableMaskRenderer2::CreateMaskTexture() {
  int width = 0;
  int height = 0;
  if (!MaskBrush::ValidSize(textureSize, width, height)) {
    engine::Log::Error(MaskBrush::InvalidSizeMessage(textureSize), this);
    return;
  }
  maskTexture.reset();
  maskTexture = MaskBrush::Create(width, height, createEmpty ? 0.0f : 1.0f);
  maskTexture->SetFilterMode(engine::FilterMode::Bilinear);
  fillingRate = createEmpty ? 0.0f : 1.0f;
  engine::Log::Info("Mask Texture Created", this);
}

void WritableMaskRenderer2::WriteCircleMask(const engine::Vector2& center, int radius) {
  WriteCircleColor(center, radius, engine::Color(1, 1, 1, 1));
}

void WritableMaskRenderer2::ClearCircleMask(const engine::Vector2& center, int radius) {
  WriteCircleColor(center, radius, engine::Color(0, 0, 0, 0));
}

void WritableMaskRenderer2::WriteCircleColor(const engine::Vector2& center, int radius,
                                             const engine::Color& color) {
  // Without a mask the queue could never be applied: it would only grow.
  if (!maskTexture) return;
  pendingOperations.Add(WriteOperation{center, radius, color});
  CalculateFillingRate();
}

void WritableMaskRenderer2::CalculateFillingRate() {
  if (!maskTexture || isCalculating) return;
  isCalculating = true;
  measuring_ = StartRoutine(MeasureRoutine());
  // Refused on an inactive object: no measurement may stay pending for ever.
  if (!measuring_.IsRunning() && isCalculating) isCalculating = false;
}

void WritableMaskRenderer2::ApplyPendingOperations() {
  if (!maskTexture) return;
  for (int32_t i = 0; i < pendingOperations.size; ++i) {
    const WriteOperation& op = pendingOperations[i];
    MaskBrush::PaintDisc(*maskTexture, op.Center, op.Radius, op.Color);
  }
  maskTexture->Apply();
  pendingOperations.Clear();
}

engine::Routine WritableMaskRenderer2::PaintingRoutine() {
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

engine::Routine WritableMaskRenderer2::MeasureRoutine() {
  co_await engine::Seconds(kMeasureDelay);
  // Strokes still queued are counted now, so that a scene waiting for a threshold does not
  // sit just below it after the child stopped painting.
  ApplyPendingOperations();
  if (maskTexture) fillingRate = MaskBrush::CoveredShare(*maskTexture);
  isCalculating = false;
  engine::Log::Info("CalculateFillingRateAsync" + MaskBrush::DecimalText(fillingRate), this);
}

void WritableMaskRenderer2::Start() {
  CreateMaskTexture();
  if (maskTexture) painting_ = StartRoutine(PaintingRoutine());
  SpriteStripRenderer::Start();
}

void WritableMaskRenderer2::OnEnable() {
  if (!HasStarted()) return;
  // Deactivating the object ended the routines: take them up again.
  if (maskTexture && !painting_.IsRunning()) painting_ = StartRoutine(PaintingRoutine());
  if (isCalculating && !measuring_.IsRunning()) {
    isCalculating = false;
    CalculateFillingRate();
  }
}

void WritableMaskRenderer2::Update() {
  SpriteStripRenderer::Update();
}

void WritableMaskRenderer2::OnDestroy() {
  SpriteStripRenderer::OnDestroy();
  material.reset();
  mesh.reset();
  maskTexture.reset();
  pendingOperations.Release();
}

std::string WritableMaskRenderer2::GetShaderName() {
  engine::Log::Info("GetShaderName", this);
  return MaskShaderName;
}

void WritableMaskRenderer2::InitializeMaterial(const std::string& shaderName) {
  SpriteStripRenderer::InitializeMaterial(shaderName);
  material->SetTexture(kMaskTex, maskTexture);
  engine::Log::Info("InitializeMaterial", this);
}

void WritableMaskRenderer2::InitializeMesh(const engine::Rect& stripRect, float xTexStart,
                                           float yTexStart, float xTexEnd, float yTexEnd,
                                           const engine::Vector3& posOffset) {
  SpriteStripRenderer::InitializeMesh(stripRect, xTexStart, yTexStart, xTexEnd, yTexEnd, posOffset);
  // The mask is addressed top-down: its first row is the top edge of the quad.
  mesh->uv2.assign({{1, 0}, {1, 1}, {0, 0}, {0, 1}});
}
