#include "engine/render/render_pass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_batch.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace engine {
namespace detail {
extern uint64_t g_drawPass;         // see Renderer::CurrentDrawPass
extern const Camera* g_drawCamera;  // see Renderer::CurrentCamera
}  // namespace detail

namespace {

// Queues above this one are transparent and sorted by distance.
constexpr int kLastOpaqueQueue = 2500;

struct Item {
  const Renderer* renderer;
  const Material* material;
  const Texture* texture;
  int queue;
  int order;
  float distance;
  uint64_t creation;
  uint64_t stamp;  // GeometryStamp, read once per frame
};

bool DrawsBefore(const Item& a, const Item& b) {
  if (a.queue != b.queue) return a.queue < b.queue;
  if (a.order != b.order) return a.order < b.order;
  if (a.queue > kLastOpaqueQueue && a.distance != b.distance) return a.distance > b.distance;
  return a.creation < b.creation;
}

bool SameState(const Item& a, const Item& b) {
  return SameDrawState(*a.material, a.texture, *b.material, b.texture);
}

// What one item put into its camera's geometry when it was last built: the pass keeps
// each camera's geometry between frames and writes again only the items whose geometry
// stamp moved, as long as the items, their draw states and batches stay the same.
struct Slot {
  const Renderer* renderer;
  const Material* material;
  const Texture* texture;
  uint64_t stamp;  // 0: asked again every frame
  uint32_t firstVertex, vertexCount, firstIndex, indexCount;
  uint32_t batchVertex;  // the first vertex of its batch: its indices count from there
  bool drawn;
};

struct Batch {
  size_t stateItem;  // the item whose material and texture it draws with
  uint32_t firstVertex, vertexCount, firstIndex, indexCount, firstSource, sourceCount;
  friend bool operator==(const Batch&, const Batch&) = default;
};

struct CameraCache {
  const Camera* camera = nullptr;
  uint64_t lastPass = 0;
  RenderGeometry geometry;
  std::vector<Slot> slots;
  std::vector<Batch> batches;
  std::vector<const Renderer*> sources;
};

// Scratch kept between frames so that a steady scene allocates nothing.
struct Scratch {
  std::vector<Item> items;
  std::vector<Renderer*> renderers;
  std::vector<Batch> batches;
  RenderGeometry fresh;  // one item's geometry, rebuilt
  std::vector<CameraCache> cameras;
  std::vector<Camera*> cameraOrder;
};

}  // namespace

Matrix4x4 CameraWorldToView(const Camera& camera) {
  const Transform& t = camera.transform();
  Matrix4x4 worldToCamera = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
  return Matrix4x4::Scale(Vector3(1, 1, -1)) * worldToCamera;
}

Matrix4x4 CameraProjection(const Camera& camera, float aspect) {
  if (camera.orthographic) {
    float h = camera.orthographicSize;
    return Matrix4x4::Ortho(-h * aspect, h * aspect, -h, h, camera.nearClipPlane,
                            camera.farClipPlane);
  }
  return Matrix4x4::Perspective(camera.fieldOfView, aspect, camera.nearClipPlane,
                                camera.farClipPlane);
}

PixelRect CameraViewport(const Camera& camera, int frameWidth, int frameHeight) {
  const Rect& r = camera.rect;
  auto px = [](float v, int size) {
    return std::clamp(static_cast<int>(std::lround(v * static_cast<float>(size))), 0, size);
  };
  int x0 = px(r.xMin(), frameWidth), x1 = px(r.xMax(), frameWidth);
  int y0 = px(r.yMin(), frameHeight), y1 = px(r.yMax(), frameHeight);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

namespace {
void RenderCameraViews(RenderDevice& device, int frameWidth, int frameHeight);
}  // namespace

void RenderCameras(RenderDevice& device, int frameWidth, int frameHeight) {
  if (!device.Draws()) return;
  static uint64_t lastPass = 0;
  detail::g_drawPass = ++lastPass;
  try {
    RenderCameraViews(device, frameWidth, frameHeight);
  } catch (...) {
    detail::g_drawPass = 0;
    detail::g_drawCamera = nullptr;
    throw;
  }
  // What runs after (overlays) is app code, which may move objects.
  detail::g_drawPass = 0;
  detail::g_drawCamera = nullptr;
}

namespace {

// The batches of the items, as the drawn flags give them: runs of drawn items that share
// the state of the run's first; an item that draws nothing still ends a run it differs from.
template <class Drawn, class Counts>
void PlanBatches(const std::vector<Item>& items, Drawn drawn, Counts counts,
                 std::vector<Batch>& out) {
  out.clear();
  const Item* batchState = nullptr;
  bool open = false;
  uint32_t vertex = 0, index = 0, source = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (batchState && !SameState(*batchState, item)) open = false;
    if (!drawn(i)) continue;
    auto [vertices, indices] = counts(i);
    if (!open) {
      batchState = &item;
      out.push_back({i, vertex, 0, index, 0, source, 0});
      open = true;
    }
    Batch& b = out.back();
    b.vertexCount += vertices;
    b.indexCount += indices;
    ++b.sourceCount;
    vertex += vertices;
    index += indices;
    ++source;
  }
}

// Builds the camera's geometry from nothing: every item appends its triangles.
void Rebuild(Scratch& s, CameraCache& cache) {
  RenderGeometry& g = cache.geometry;
  g.Clear();
  cache.slots.clear();
  cache.sources.clear();
  for (size_t i = 0; i < s.items.size(); ++i) {
    const Item& item = s.items[i];
    auto vertex = static_cast<uint32_t>(g.positions.size());
    auto index = static_cast<uint32_t>(g.indices.size());
    bool drawn = item.renderer->AppendGeometry(g);
    if (!drawn) {
      // A renderer that appended and then said no must leave nothing behind.
      g.positions.resize(vertex), g.colors.resize(vertex), g.uv.resize(vertex);
      g.uv2.resize(vertex), g.indices.resize(index);
      if (g.normals.size() > vertex) g.normals.resize(vertex);
    }
    // Once some renderer wrote normals, every later vertex has one, so that a batch's
    // range is always covered (sprite-only views never pay for them).
    if (!g.normals.empty()) g.normals.resize(g.positions.size(), RenderGeometry::kDefaultNormal);
    cache.slots.push_back({item.renderer, item.material, item.texture, s.items[i].stamp, vertex,
                           static_cast<uint32_t>(g.positions.size()) - vertex, index,
                           static_cast<uint32_t>(g.indices.size()) - index, 0, drawn});
  }
  PlanBatches(
      s.items, [&](size_t i) { return cache.slots[i].drawn; },
      [&](size_t i) { return std::pair(cache.slots[i].vertexCount, cache.slots[i].indexCount); },
      cache.batches);
  // Indices count from their batch's first vertex, so a batch draws from its own range.
  for (const Batch& b : cache.batches) {
    for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i)
      g.indices[i] -= b.firstVertex;
  }
  size_t batch = 0;
  for (Slot& slot : cache.slots) {
    if (!slot.drawn) continue;
    const auto source = static_cast<uint32_t>(cache.sources.size());
    while (source >= cache.batches[batch].firstSource + cache.batches[batch].sourceCount) ++batch;
    slot.batchVertex = cache.batches[batch].firstVertex;
    cache.sources.push_back(slot.renderer);
  }
}

// Writes again the items whose stamp moved; false when the layout changed (other items,
// states, batches or sizes), which needs a rebuild.
bool Refresh(Scratch& s, CameraCache& cache) {
  if (cache.slots.size() != s.items.size()) return false;
  for (size_t i = 0; i < s.items.size(); ++i) {
    const Item& item = s.items[i];
    const Slot& slot = cache.slots[i];
    if (slot.renderer != item.renderer || slot.material != item.material ||
        slot.texture != item.texture)
      return false;
  }
  // Materials may have changed in place: the batches must come out as before.
  PlanBatches(
      s.items, [&](size_t i) { return cache.slots[i].drawn; },
      [&](size_t i) { return std::pair(cache.slots[i].vertexCount, cache.slots[i].indexCount); },
      s.batches);
  if (s.batches != cache.batches) return false;
  RenderGeometry& g = cache.geometry;
  for (size_t i = 0; i < s.items.size(); ++i) {
    Slot& slot = cache.slots[i];
    if (s.items[i].stamp != 0 && s.items[i].stamp == slot.stamp) continue;
    s.fresh.Clear();
    bool drawn = s.items[i].renderer->AppendGeometry(s.fresh);
    if (drawn != slot.drawn) return false;
    if (!drawn) continue;
    if (s.fresh.positions.size() != slot.vertexCount || s.fresh.indices.size() != slot.indexCount)
      return false;
    std::copy(s.fresh.positions.begin(), s.fresh.positions.end(),
              g.positions.begin() + slot.firstVertex);
    std::copy(s.fresh.colors.begin(), s.fresh.colors.end(), g.colors.begin() + slot.firstVertex);
    std::copy(s.fresh.uv.begin(), s.fresh.uv.end(), g.uv.begin() + slot.firstVertex);
    std::copy(s.fresh.uv2.begin(), s.fresh.uv2.end(), g.uv2.begin() + slot.firstVertex);
    if (!s.fresh.normals.empty() || !g.normals.empty()) {
      s.fresh.normals.resize(s.fresh.positions.size(), RenderGeometry::kDefaultNormal);
      g.normals.resize(g.positions.size(), RenderGeometry::kDefaultNormal);
      std::copy(s.fresh.normals.begin(), s.fresh.normals.end(),
                g.normals.begin() + slot.firstVertex);
    }
    const uint32_t offset = slot.firstVertex - slot.batchVertex;
    for (uint32_t k = 0; k < slot.indexCount; ++k)
      g.indices[slot.firstIndex + k] = s.fresh.indices[k] + offset;
    slot.stamp = s.items[i].stamp;
  }
  return true;
}

CameraCache& CacheFor(Scratch& s, const Camera* camera, uint64_t pass) {
  for (CameraCache& c : s.cameras)
    if (c.camera == camera) {
      c.lastPass = pass;
      return c;
    }
  // A camera gone for a frame hands its buffers on, so none piles up.
  for (CameraCache& c : s.cameras)
    if (c.lastPass + 1 < pass) {
      c.camera = camera;
      c.lastPass = pass;
      c.slots.clear();
      return c;
    }
  s.cameras.emplace_back();
  s.cameras.back().camera = camera;
  s.cameras.back().lastPass = pass;
  return s.cameras.back();
}

void RenderCameraViews(RenderDevice& device, int frameWidth, int frameHeight) {
  static Scratch s;
  // Copied into kept storage: drawing may ask for the cameras again.
  std::vector<Camera*>& cameras = s.cameraOrder;
  const std::vector<Camera*>& all = Camera::allCameras();
  cameras.assign(all.begin(), all.end());
  if (cameras.empty()) return;
  const SceneLighting lighting = Light::Current();
  // Taken once for every camera, as the scenes stand before any draws.
  s.renderers.clear();
  for (Behaviour* b : Stage::Current().EnabledList(Renderer::EnabledListId()))
    if (b->isActiveAndEnabled()) s.renderers.push_back(static_cast<Renderer*>(b));

  for (Camera* camera : cameras) {
    detail::g_drawCamera = camera;
    PixelRect viewport = CameraViewport(*camera, frameWidth, frameHeight);
    if (viewport.width == 0 || viewport.height == 0) continue;
    device.SetViewport(viewport);
    switch (camera->clearFlags) {
      case Camera::ClearFlags::Skybox:  // no skybox: its sky is the background colour
      case Camera::ClearFlags::SolidColor:
        device.Clear(true, true, camera->backgroundColor);
        break;
      case Camera::ClearFlags::Depth:
        device.Clear(false, true, camera->backgroundColor);
        break;
      case Camera::ClearFlags::Nothing:
        break;
    }

    Matrix4x4 view = CameraWorldToView(*camera);
    float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    Matrix4x4 viewProjection = CameraProjection(*camera, aspect) * view;

    s.items.clear();
    for (Renderer* r : s.renderers) {
      int layer = r->sceneObject().layer;
      if (layer < 0 || layer > 31 || (camera->cullingMask & (1u << layer)) == 0) continue;
      const Material* material = r->DrawMaterial();
      if (!material || !material->shader) continue;
      const uint64_t stamp = r->GeometryStamp();
      // Opaque queues never compare distances.
      float distance = material->renderQueue > kLastOpaqueQueue
                           ? -view.MultiplyPoint3x4(r->CachedSortPoint(stamp)).z
                           : 0.0f;
      s.items.push_back({r, material, r->DrawTexture(), material->renderQueue, r->sortingOrder,
                         distance, r->GetInstanceID(), stamp});
    }
    // The renderers come in the order they were enabled, mostly creation order already.
    if (!std::is_sorted(s.items.begin(), s.items.end(), DrawsBefore))
      std::stable_sort(s.items.begin(), s.items.end(), DrawsBefore);

    CameraCache& cache = CacheFor(s, camera, detail::g_drawPass);
    // A renderer that throws leaves the items after it as they were: their stamps are
    // still the old ones, so the next frame writes them.
    if (!Refresh(s, cache)) {
      cache.slots.clear();
      Rebuild(s, cache);
    }

    for (const Batch& b : cache.batches) {
      const Item& state = s.items[b.stateItem];
      DrawBatch(device, *state.material, state.texture, viewProjection, cache.geometry,
                {b.firstVertex, b.vertexCount, b.firstIndex, b.indexCount},
                std::span(cache.sources).subspan(b.firstSource, b.sourceCount), lighting);
    }
  }
}

}  // namespace

}  // namespace engine
