/*
 * Shows one frame of a sprite strip through a paintable mask. Start makes the mask, builds a quad
 * placed and textured from the frame's data, and then starts the painting routine that applies
 * queued strokes. When the database, strip, frame or frame texture is missing, the build stops
 * early and the filter gets no mesh from here.
 */
#include "toolkit/masks/writable_mask_renderer3.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/mesh_filter.h"
#include "toolkit/masks/mask_brush.h"
#include "toolkit/sprites/sprite_database.h"
#include "toolkit/sprites/sprite_database_component.h"

namespace {
constexpr const char* kMaskTex = "_MaskTex";
}  // namespace

void WritableMaskRenderer3::CreateMaskTexture() {
  std::shared_ptr<engine::Texture> mask = NewMask(0.0f);
  if (!mask) return;
  mask->SetFilterMode(engine::FilterMode::Bilinear);
  texture = std::move(mask);
}

void WritableMaskRenderer3::BuildMeshAndMaterial() {
  std::shared_ptr<SpriteDatabase> database =
      SpriteDatabaseComponent::DatabaseOrGlobal(spriteDatabaseComponent.get());
  if (!database) return;

  // Fits the collider to the mask size for now; once the frame is known, it is refitted to the
  // frame below.
  PrepareQuad(MaskShaderName, textureSize);
  engine::BoxCollider2D* collider = boxCollider.get();

  std::shared_ptr<SpriteStrip> strip = database->GetSpriteStrip(spriteStripName);
  // Truncated toward zero, so -0.5 still shows frame 0.
  if (!strip || !std::isfinite(spriteIndex) || spriteIndex <= -1 ||
      spriteIndex >= static_cast<float>(strip->Count()))
    return;
  // The range check above makes this a valid index: with 3 frames, 2.9 gives 2, while 3.0 has
  // already been turned away.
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
  // TrimOffset counts from the top left of the trim box, y downward, and the box is centred on the
  // object. With a 100 x 80 box, offset (10, 5) and a 40 x 30 frame, left is 10 - 50 = -40 and
  // bottom is 40 - 30 - 5 = 5, so the quad spans x -40..0 and y 5..35, and the collider's centre
  // is (-20, 20).
  const float left = tx - trimW / 2;
  const float bottom = trimH / 2 - h - ty;
  mesh->vertices.assign(
      {{left + w, bottom + h, 0}, {left + w, bottom, 0}, {left, bottom + h, 0}, {left, bottom, 0}});
  // Both axes divide by the texture's width, as the atlas pages are square.
  const float t = static_cast<float>(frameTexture->width());
  // Here v grows upward, so the top vertices take r.y + h. A frame at x = 64, 40 wide, on a 256
  // page spans u 0.25 to 0.40625.
  mesh->uv.assign({{(r.x + w) / t, (r.y + h) / t},
                   {(r.x + w) / t, r.y / t},
                   {r.x / t, (r.y + h) / t},
                   {r.x / t, r.y / t}});
  // The whole mask is stretched over the frame whatever their sizes, with v = 0 at the top, unlike
  // the first uvs.
  mesh->uv2.assign({{1, 0}, {1, 1}, {0, 0}, {0, 1}});
  mesh->triangles.assign({2, 1, 3, 0, 1, 2});
  if (auto* filter = GetComponent<engine::MeshFilter>()) filter->sharedMesh = mesh;
}

void WritableMaskRenderer3::Start() {
  boxCollider = GetComponent<engine::BoxCollider2D>();
  CreateMaskTexture();
  BuildMeshAndMaterial();
  StartPainting();
}

void WritableMaskRenderer3::OnDestroy() {
  ReleaseQuad();
  texture.reset();
  pendingOperations.Release();
}
