/*
 * Paints straight into the mask texture and shows that texture on a quad of its own size. Each
 * stroke is drawn, uploaded and followed by a request for a measurement, with no queue in between.
 */
#include "toolkit/masks/writable_mask_renderer.h"

#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/mesh_filter.h"
#include "toolkit/masks/mask_brush.h"

void WritableMaskRenderer::CreateMaskTexture() {
  if (std::shared_ptr<engine::Texture> mask = NewMask(kEmptyAlpha)) texture = std::move(mask);
}

void WritableMaskRenderer::BuildMeshAndMaterial() {
  PrepareQuad(MaskShaderName, textureSize);
  material->SetMainTexture(texture);
  // The quad is centred on the object: a 256 x 128 mask spans -128..128 by -64..64. Vertices run
  // top right, bottom right, top left, bottom left, and the uvs must keep that order.
  const float halfW = textureSize.x / 2;
  const float halfH = textureSize.y / 2;
  mesh->vertices.assign(
      {{halfW, halfH, 0}, {halfW, -halfH, 0}, {-halfW, halfH, 0}, {-halfW, -halfH, 0}});
  // Top-down: the mask's first row is the quad's top edge.
  mesh->uv.assign({{1, 0}, {1, 1}, {0, 0}, {0, 1}});
  mesh->uv2.clear();
  // Two clockwise triangles that share the edge from top left to bottom right.
  mesh->triangles.assign({2, 1, 3, 0, 1, 2});
  if (auto* filter = GetComponent<engine::MeshFilter>()) filter->sharedMesh = mesh;
}

void WritableMaskRenderer::WriteCircleColor(const engine::Vector2& center, int radius,
                                            const engine::Color& color) {
  if (!texture) return;
  MaskBrush::PaintDisc(*texture, center, radius, color);
  texture->Apply();
  CalculateFillingRate();
  // The measurement has only been scheduled, so this logs the previous rate, without the stroke
  // just drawn.
  engine::Log::Debug("Filling rate: " + MaskBrush::DecimalText(fillingRate), this);
}

float WritableMaskRenderer::MeasureCoverage() {
  // Only pixels painted more opaque than the veil count, so an untouched empty mask
  // measures 0 as it started.
  const uint8_t veil = engine::Color32(engine::Color(1, 1, 1, kEmptyAlpha)).a;
  return MaskBrush::CoveredShare(*texture, veil);
}

void WritableMaskRenderer::Start() {
  boxCollider = GetComponent<engine::BoxCollider2D>();
  // The mask comes first, as BuildMeshAndMaterial binds it to the material.
  CreateMaskTexture();
  BuildMeshAndMaterial();
}

void WritableMaskRenderer::OnDestroy() {
  ReleaseQuad();
  texture.reset();
}
