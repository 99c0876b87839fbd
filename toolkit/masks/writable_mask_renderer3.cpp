#include "toolkit/masks/writable_mask_renderer3.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/masks/mask_brush.h"
#include "toolkit/sprites/sprite_database.h"
#include "toolkit/sprites/sprite_database_component.h"

namespace {
constexpr const char* kMaskTex = "_MaskTex";
}  // namespace

void WritableMaskRenderer3::CreateMaskTexture() {
  int width = 0;
  int height = 0;
  if (!MaskBrush::ValidSize(textureSize, width, height)) {
    engine::Log::Error(MaskBrush::InvalidSizeMessage(textureSize), this);
    return;
  }
  texture = MaskBrush::Create(width, height, createEmpty ? 0.0f : 1.0f);
  texture->SetFilterMode(engine::FilterMode::Bilinear);
  fillingRate = createEmpty ? 0.0f : 1.0f;
}

void WritableMaskRenderer3::BuildMeshAndMaterial() {
  std::shared_ptr<SpriteDatabase> database;
  if (SpriteDatabaseComponent* component = spriteDatabaseComponent.get())
    database = component->SpriteDatabase();
  if (!database) database = SpriteDatabase::Instance();
  if (!database) return;

  if (!material || !material->shader || material->shader->name() != MaskShaderName) {
    material.reset();
    material = std::make_shared<engine::Material>(engine::Shader::Find(MaskShaderName));
    material->name = MaskShaderName;
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->sharedMaterial = material;
  }
  if (!mesh) mesh = std::make_shared<engine::Mesh>();
  engine::BoxCollider2D* collider = boxCollider.get();
  if (collider) {
    collider->size = textureSize;
    collider->offset = engine::Vector2(0, 0);
  }

  std::shared_ptr<SpriteStrip> strip = database->GetSpriteStrip(spriteStripName);
  // Truncated toward zero, so -0.5 still shows frame 0.
  if (!strip || !std::isfinite(spriteIndex) || spriteIndex <= -1 ||
      spriteIndex >= static_cast<float>(strip->Count()))
    return;
  const int index = static_cast<int>(spriteIndex);
  const SpriteStripRectangle& frame = strip->Rectangles[static_cast<size_t>(index)];

  std::shared_ptr<engine::Texture> frameTexture =
      database->GetCachedTexture(sceneObject().name, frame.TextureName);
  material->SetMainTexture(frameTexture);
  material->SetTexture(kMaskTex, texture);
  if (!frameTexture) {
    // Without the frame's texture there is no size to map the frame into.
    engine::Log::Error("Texture not found " + sceneObject().name, this);
    return;
  }

  const engine::Rect& r = frame.Rectangle;
  const float w = r.width;
  const float h = r.height;
  const float tx = frame.TrimOffset.x;
  const float ty = frame.TrimOffset.y;
  const float trimW = frame.TrimSize.x;
  const float trimH = frame.TrimSize.y;
  if (collider) {
    collider->size = engine::Vector2(w, h);
    collider->offset = engine::Vector2(tx - trimW / 2 + w / 2, trimH / 2 - h - ty + h / 2);
  }
  const float left = tx - trimW / 2;
  const float bottom = trimH / 2 - h - ty;
  mesh->vertices.assign(
      {{left + w, bottom + h, 0}, {left + w, bottom, 0}, {left, bottom + h, 0}, {left, bottom, 0}});
  // Both axes divide by the texture's width, as the atlas pages are square.
  const float t = static_cast<float>(frameTexture->width());
  mesh->uv.assign({{(r.x + w) / t, (r.y + h) / t},
                   {(r.x + w) / t, r.y / t},
                   {r.x / t, (r.y + h) / t},
                   {r.x / t, r.y / t}});
  mesh->uv2.assign({{1, 0}, {1, 1}, {0, 0}, {0, 1}});
  mesh->triangles.assign({2, 1, 3, 0, 1, 2});
  if (auto* filter = GetComponent<engine::MeshFilter>()) filter->sharedMesh = mesh;
}

void WritableMaskRenderer3::WriteCircleMask(const engine::Vector2& center, int radius) {
  WriteCircleColor(center, radius, engine::Color(1, 1, 1, 1));
}

void WritableMaskRenderer3::ClearCircleMask(const engine::Vector2& center, int radius) {
  WriteCircleColor(center, radius, engine::Color(0, 0, 0, 0));
}

void WritableMaskRenderer3::WriteCircleColor(const engine::Vector2& center, int radius,
                                             const engine::Color& color) {
  if (!texture) return;
  pendingOperations.Add(WriteOperation{center, radius, color});
  CalculateFillingRate();
}

void WritableMaskRenderer3::CalculateFillingRate() {
  if (!texture || isCalculating) return;
  isCalculating = true;
  measuring_ = StartRoutine(MeasureRoutine());
  if (!measuring_.IsRunning() && isCalculating) isCalculating = false;
}

void WritableMaskRenderer3::ApplyPendingOperations() {
  if (!texture) return;
  for (int32_t i = 0; i < pendingOperations.size; ++i) {
    const WriteOperation& op = pendingOperations[i];
    MaskBrush::PaintDisc(*texture, op.Center, op.Radius, op.Color);
  }
  texture->Apply();
  pendingOperations.Clear();
}

engine::Routine WritableMaskRenderer3::PaintingRoutine() {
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

engine::Routine WritableMaskRenderer3::MeasureRoutine() {
  co_await engine::Seconds(0.5f);
  ApplyPendingOperations();  // queued strokes count too
  if (texture) fillingRate = MaskBrush::CoveredShare(*texture);
  isCalculating = false;
}

void WritableMaskRenderer3::Start() {
  boxCollider = GetComponent<engine::BoxCollider2D>();
  CreateMaskTexture();
  BuildMeshAndMaterial();
  if (texture) painting_ = StartRoutine(PaintingRoutine());
}

void WritableMaskRenderer3::OnEnable() {
  if (!HasStarted()) return;
  if (texture && !painting_.IsRunning()) painting_ = StartRoutine(PaintingRoutine());
  if (isCalculating && !measuring_.IsRunning()) {
    isCalculating = false;
    CalculateFillingRate();
  }
}

void WritableMaskRenderer3::OnDestroy() {
  if (auto* renderer = GetComponent<engine::MeshRenderer>())
    if (material && renderer->sharedMaterial == material) renderer->sharedMaterial.reset();
  if (auto* filter = GetComponent<engine::MeshFilter>())
    if (mesh && filter->sharedMesh == mesh) filter->sharedMesh.reset();
  material.reset();
  mesh.reset();
  texture.reset();
  pendingOperations.Release();
}
