#include "toolkit/masks/writable_mask_renderer.h"

#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/masks/mask_brush.h"

void WritableMaskRenderer::CreateMaskTexture() {
  int width = 0;
  int height = 0;
  if (!MaskBrush::ValidSize(textureSize, width, height)) {
    engine::Log::Error(MaskBrush::InvalidSizeMessage(textureSize), this);
    return;
  }
  texture = MaskBrush::Create(width, height, createEmpty ? kEmptyAlpha : 1.0f);
  fillingRate = createEmpty ? 0.0f : 1.0f;
}

void WritableMaskRenderer::BuildMeshAndMaterial() {
  if (!material || !material->shader || material->shader->name() != MaskShaderName) {
    material.reset();
    material = std::make_shared<engine::Material>(engine::Shader::Find(MaskShaderName));
    material->name = MaskShaderName;
    material->SetMainTexture(texture);
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->sharedMaterial = material;
  }
  material->SetMainTexture(texture);
  if (!mesh) mesh = std::make_shared<engine::Mesh>();
  if (engine::BoxCollider2D* collider = boxCollider.get()) {
    collider->size = textureSize;
    collider->offset = engine::Vector2(0, 0);
  }
  const float halfW = textureSize.x / 2;
  const float halfH = textureSize.y / 2;
  mesh->vertices.assign(
      {{halfW, halfH, 0}, {halfW, -halfH, 0}, {-halfW, halfH, 0}, {-halfW, -halfH, 0}});
  // Top-down: the mask's first row is the quad's top edge.
  mesh->uv.assign({{1, 0}, {1, 1}, {0, 0}, {0, 1}});
  mesh->uv2.clear();
  mesh->triangles.assign({2, 1, 3, 0, 1, 2});
  if (auto* filter = GetComponent<engine::MeshFilter>()) filter->sharedMesh = mesh;
}

void WritableMaskRenderer::WriteCircleMask(const engine::Vector2& center, int radius) {
  WriteCircleColor(center, radius, engine::Color(1, 1, 1, 1));
}

void WritableMaskRenderer::ClearCircleMask(const engine::Vector2& center, int radius) {
  WriteCircleColor(center, radius, engine::Color(0, 0, 0, 0));
}

void WritableMaskRenderer::WriteCircleColor(const engine::Vector2& center, int radius,
                                            const engine::Color& color) {
  if (!texture) return;
  MaskBrush::PaintDisc(*texture, center, radius, color);
  texture->Apply();
  CalculateFillingRate();
  engine::Log::Info("Filling rate: " + MaskBrush::DecimalText(fillingRate), this);
}

void WritableMaskRenderer::CalculateFillingRate() {
  if (!texture || isCalculating) return;
  isCalculating = true;
  measuring_ = StartRoutine(MeasureRoutine());
  if (!measuring_.IsRunning() && isCalculating) isCalculating = false;
}

engine::Routine WritableMaskRenderer::MeasureRoutine() {
  co_await engine::Seconds(0.5f);
  // The veil of an empty mask is not coverage: only pixels painted more opaque than it
  // count, so an untouched empty mask measures 0 as it started.
  const uint8_t veil = engine::Color32(engine::Color(1, 1, 1, kEmptyAlpha)).a;
  if (texture) fillingRate = MaskBrush::CoveredShare(*texture, veil);
  isCalculating = false;
}

void WritableMaskRenderer::Start() {
  boxCollider = GetComponent<engine::BoxCollider2D>();
  CreateMaskTexture();
  BuildMeshAndMaterial();
}

void WritableMaskRenderer::OnEnable() {
  // Deactivating the object ended a pending measurement.
  if (isCalculating && !measuring_.IsRunning()) {
    isCalculating = false;
    CalculateFillingRate();
  }
}

void WritableMaskRenderer::OnDestroy() {
  if (auto* renderer = GetComponent<engine::MeshRenderer>())
    if (material && renderer->sharedMaterial == material) renderer->sharedMaterial.reset();
  if (auto* filter = GetComponent<engine::MeshFilter>())
    if (mesh && filter->sharedMesh == mesh) filter->sharedMesh.reset();
  material.reset();
  mesh.reset();
  texture.reset();
}
