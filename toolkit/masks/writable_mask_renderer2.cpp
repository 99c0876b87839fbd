/*
 * Adds a mask texture to the sprite-strip renderer by overriding its shader name and material
 * set-up. The queue and the measurement come from the base templates; this class supplies the
 * texture they work on.
 */
#include "toolkit/masks/writable_mask_renderer2.h"

#include "engine/core/log.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/masks/mask_brush.h"

namespace {
constexpr const char* kMaskTex = "_MaskTex";
}  // namespace

void WritableMaskRenderer2::CreateMaskTexture() {
  std::shared_ptr<engine::Texture> mask = NewMask(0.0f);
  if (!mask) return;
  mask->SetFilterMode(engine::FilterMode::Bilinear);
  maskTexture = std::move(mask);
  engine::Log::Info("Mask Texture Created", this);
}

void WritableMaskRenderer2::Measured() {
  engine::Log::Info("CalculateFillingRateAsync" + MaskBrush::DecimalText(fillingRate), this);
}

void WritableMaskRenderer2::Start() {
  // The order matters: StartPainting does nothing without a mask, and InitializeMaterial binds
  // whatever maskTexture holds when it runs.
  CreateMaskTexture();
  StartPainting();
  SpriteStripRenderer::Start();
}

void WritableMaskRenderer2::OnDestroy() {
  SpriteStripRenderer::OnDestroy();
  maskTexture.reset();
  pendingOperations.Release();
}

std::string WritableMaskRenderer2::GetShaderName() {
  engine::Log::Info("GetShaderName", this);
  return MaskShaderName;
}

void WritableMaskRenderer2::InitializeMaterial(const std::string& shaderName) {
  // The base goes first, as the next line needs the material to exist.
  SpriteStripRenderer::InitializeMaterial(shaderName);
  material->SetTexture(kMaskTex, maskTexture);
  engine::Log::Info("InitializeMaterial", this);
}
