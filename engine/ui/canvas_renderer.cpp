/*
 * Turns the graphics of each root canvas into world-space triangles and draws them in as few calls
 * as their order allows. Draw lays out the canvases, collects each one's graphics depth first, and
 * appends their meshes to one batch, which is flushed when the material or texture changes and at
 * the end of each canvas. CanvasOverlay is the engine system that calls Draw in the render phase;
 * enabling a canvas registers it.
 */
#include "engine/ui/canvas_renderer.h"

#include <memory>

#include "engine/core/guard.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/render/draw_batch.h"
#include "engine/render/material.h"
#include "engine/render/render_pass.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_mesh.h"

namespace engine::ui {
namespace {

// An inactive object ends the walk for its whole subtree, while a disabled graphic is only left
// out itself and its children are still visited.
void Collect(const SceneObject& object, std::vector<Graphic*>& out) {
  if (!object.activeInHierarchy()) return;
  for (auto& c : object.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
  for (auto& child : object.children()) Collect(*child, out);
}

// Geometry waiting to be drawn with one material and texture. The material is held by shared
// ownership until the flush; the texture is a plain pointer and is not kept alive by the batch.
struct Batch {
  std::shared_ptr<Material> material;
  const Texture* texture = nullptr;
  RenderGeometry world;  // without a second uv set
};

}  // namespace

std::vector<Graphic*> CanvasRenderer::GraphicsOf(const Canvas& canvas) {
  std::vector<Graphic*> out;
  Collect(canvas.sceneObject(), out);
  return out;
}

void CanvasRenderer::Draw(RenderDevice& device, int frameWidth, int frameHeight) {
  if (!device.Draws() || frameWidth <= 0 || frameHeight <= 0) return;
  // Layout has to come before meshing, because the graphics build their quads from the rectangles
  // it sets.
  Canvas::ForceUpdateCanvases();
  std::vector<Canvas*> canvases = Canvas::RootCanvases();
  if (canvases.empty()) return;

  // Overlays lie over whatever the cameras drew, whatever its depth.
  device.SetViewport({0, 0, frameWidth, frameHeight});
  device.Clear(false, true, Color());
  // One world unit is one pixel with the origin at the bottom-left, matching the positions that
  // Layout gives. The flattened vertices at z = 0 lie inside the -1 to 1 depth range.
  Matrix4x4 viewProjection = Matrix4x4::Ortho(0, static_cast<float>(frameWidth), 0,
                                              static_cast<float>(frameHeight), -1, 1);

  // Both are static and so outlive the call; they are cleared before reuse so that no geometry
  // carries over.
  static UiMesh local;
  static Batch batch;
  auto flush = [&] {
    if (!batch.world.indices.empty() && batch.material && batch.material->shader) {
      DrawBatch(device, *batch.material, batch.texture, viewProjection, batch.world,
                {0, static_cast<uint32_t>(batch.world.positions.size()), 0,
                 static_cast<uint32_t>(batch.world.indices.size())});
    }
    batch.world.Clear();
    batch.material.reset();
    batch.texture = nullptr;
  };

  for (Canvas* canvas : canvases) {
    std::vector<Graphic*> graphics = GraphicsOf(*canvas);
    // Glyphs first: a request that rebuilds an atlas moves every label's glyphs, so no
    // label may be meshed before all have asked for theirs.
    for (Graphic* g : graphics)
      if (auto* text = dynamic_cast<Text*>(g)) text->lineCount();

    for (Graphic* g : graphics) {
      Guarded("drawing a UI graphic", g, [&] {
        std::shared_ptr<Material> material = g->materialForRendering();
        const Texture* texture = g->mainTexture();
        if (!material || !material->shader) return;
        local.Clear();
        g->PopulateMesh(local);
        // Leaving before the state comparison means that a graphic with nothing to draw does not
        // split the batch.
        if (local.indices.empty()) return;
        // Only neighbours in draw order are merged. Graphics with textures A, B, A take three
        // draws, since joining the two A's would change what overlaps what.
        if (batch.material && !SameDrawState(*batch.material, batch.texture, *material, texture))
          flush();
        if (!batch.material) {
          batch.material = material;
          batch.texture = texture;
        }
        Matrix4x4 toWorld = g->transform().localToWorldMatrix();
        // Mesh indices count from the graphic's own first vertex. With 4 vertices already in the
        // batch, index 2 becomes 6.
        auto base = static_cast<uint32_t>(batch.world.positions.size());
        for (const Vector3& p : local.positions) {
          Vector3 w = toWorld.MultiplyPoint3x4(p);
          // Flat: the canvas order decides what lies on top, never depth.
          batch.world.positions.push_back(Vector3(w.x, w.y, 0));
        }
        batch.world.colors.insert(batch.world.colors.end(), local.colors.begin(),
                                  local.colors.end());
        batch.world.uv.insert(batch.world.uv.end(), local.uv.begin(), local.uv.end());
        for (uint32_t i : local.indices) batch.world.indices.push_back(base + i);
      });
    }
    // Canvases do not batch with each other: a later canvas always lies on top.
    flush();
  }
}

namespace {

// Draws the overlay canvases in the engine's render phase, after the cameras.
class CanvasOverlay : public EngineSystem {
 public:
  explicit CanvasOverlay(Engine& engine) : engine_(&engine) {}
  std::vector<PhaseSlot> Phases() const override {
    return {{FramePhase::Render, system_order::kCanvasOverlay}};
  }
  void RunPhase(FramePhase) override {
    CanvasRenderer::Draw(engine_->renderDevice(), Screen::width(), Screen::height());
  }

 private:
  Engine* engine_;
};

}  // namespace

void CanvasRenderer::EnsureRegistered() {
  if (Engine* engine = Engine::Current()) engine->System<CanvasOverlay>();
}

}  // namespace engine::ui
