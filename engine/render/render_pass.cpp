#include "engine/render/render_pass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace engine {
namespace detail {
extern uint64_t g_drawPass;  // see Renderer::CurrentDrawPass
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
};

bool DrawsBefore(const Item& a, const Item& b) {
  if (a.queue != b.queue) return a.queue < b.queue;
  if (a.order != b.order) return a.order < b.order;
  if (a.queue > kLastOpaqueQueue && a.distance != b.distance) return a.distance > b.distance;
  return a.creation < b.creation;
}

bool SameState(const Item& a, const Item& b) {
  return a.texture == b.texture && a.material->SharesStateWith(*b.material);
}

// Scratch kept between frames so that a steady scene allocates nothing.
struct Scratch {
  std::vector<Item> items;
  RenderGeometry geometry;
  std::vector<const Renderer*> sources;
  std::vector<Renderer*> renderers;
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
    throw;
  }
  // What runs after (overlays) is app code, which may move objects.
  detail::g_drawPass = 0;
}

namespace {

void RenderCameraViews(RenderDevice& device, int frameWidth, int frameHeight) {
  static Scratch s;
  std::vector<Camera*> cameras = Camera::allCameras();
  if (cameras.empty()) return;
  // Taken once for every camera, as the scenes stand before any draws.
  s.renderers.clear();
  for (Behaviour* b : Stage::Current().EnabledList(Renderer::EnabledListId()))
    if (b->isActiveAndEnabled()) s.renderers.push_back(static_cast<Renderer*>(b));

  for (Camera* camera : cameras) {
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

    // Cleared here too: a renderer that threw last frame may have left a batch behind.
    s.items.clear();
    s.geometry.Clear();
    s.sources.clear();
    for (Renderer* r : s.renderers) {
      int layer = r->sceneObject().layer;
      if (layer < 0 || layer > 31 || (camera->cullingMask & (1u << layer)) == 0) continue;
      const Material* material = r->DrawMaterial();
      if (!material || !material->shader) continue;
      // Opaque queues never compare distances.
      float distance = material->renderQueue > kLastOpaqueQueue
                           ? -view.MultiplyPoint3x4(r->SortPoint()).z
                           : 0.0f;
      s.items.push_back({r, material, r->DrawTexture(), material->renderQueue, r->sortingOrder,
                         distance, r->GetInstanceID()});
    }
    // The renderers come in the order they were enabled, mostly creation order already.
    if (!std::is_sorted(s.items.begin(), s.items.end(), DrawsBefore))
      std::stable_sort(s.items.begin(), s.items.end(), DrawsBefore);

    const Item* batchState = nullptr;
    auto flush = [&] {
      if (s.sources.empty()) return;
      DrawCommand command;
      command.material = batchState->material;
      command.texture = batchState->texture;
      command.viewProjection = viewProjection;
      command.positions = s.geometry.positions;
      command.colors = s.geometry.colors;
      command.uv = s.geometry.uv;
      command.uv2 = s.geometry.uv2;
      command.indices = s.geometry.indices;
      command.sources = s.sources;
      device.Draw(command);
      s.geometry.Clear();
      s.sources.clear();
    };
    for (const Item& item : s.items) {
      if (batchState && !SameState(*batchState, item)) flush();
      if (!item.renderer->AppendGeometry(s.geometry)) continue;
      if (s.sources.empty()) batchState = &item;
      s.sources.push_back(item.renderer);
    }
    flush();
  }
}

}  // namespace

}  // namespace engine
