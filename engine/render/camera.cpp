#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector4.h"
#include "engine/platform/screen.h"
#include "engine/render/render_pass.h"

namespace engine {

int Camera::pixelWidth() const {
  return std::max(1, static_cast<int>(std::lround(Screen::width() * rect.width)));
}

int Camera::pixelHeight() const {
  return std::max(1, static_cast<int>(std::lround(Screen::height() * rect.height)));
}

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) * rect.width /
         (static_cast<float>(Screen::height()) * rect.height);
}

namespace {

// The viewport the drawing step uses on a frame of the screen's size, never empty so that
// the conversions stay finite for a collapsed rect.
PixelRect ScreenViewport(const Camera& camera) {
  PixelRect vp = CameraViewport(camera, Screen::width(), Screen::height());
  vp.width = std::max(1, vp.width);
  vp.height = std::max(1, vp.height);
  return vp;
}

Matrix4x4 ViewportProjection(const Camera& camera, const PixelRect& vp) {
  return CameraProjection(camera, static_cast<float>(vp.width) / static_cast<float>(vp.height));
}

}  // namespace

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  PixelRect vp = ScreenViewport(*this);
  return {(screen.x - static_cast<float>(vp.x)) / static_cast<float>(vp.width),
          (screen.y - static_cast<float>(vp.y)) / static_cast<float>(vp.height), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  PixelRect vp = ScreenViewport(*this);
  return {static_cast<float>(vp.x) + viewport.x * static_cast<float>(vp.width),
          static_cast<float>(vp.y) + viewport.y * static_cast<float>(vp.height), viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  Matrix4x4 inverseProjection = ViewportProjection(*this, ScreenViewport(*this)).inverse();
  float ndcX = viewport.x * 2.0f - 1.0f, ndcY = viewport.y * 2.0f - 1.0f;
  // The points under the viewport point on the near and far planes, in GL view space
  // (looking down -z); the wanted point lies on the line between them at view depth z.
  Vector3 nearPoint = inverseProjection.MultiplyPoint(Vector3(ndcX, ndcY, -1.0f));
  Vector3 farPoint = inverseProjection.MultiplyPoint(Vector3(ndcX, ndcY, 1.0f));
  float span = farPoint.z - nearPoint.z;
  float t = span != 0.0f ? (-viewport.z - nearPoint.z) / span : 0.0f;
  Vector3 view = Vector3::LerpUnclamped(nearPoint, farPoint, t);
  return CameraWorldToView(*this).inverse().MultiplyPoint3x4(view);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector3 view = CameraWorldToView(*this).MultiplyPoint3x4(world);
  Vector4 clip =
      ViewportProjection(*this, ScreenViewport(*this)) * Vector4(view.x, view.y, view.z, 1.0f);
  return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  Vector3 from = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClipPlane));
  Vector3 to = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, farClipPlane));
  return Ray(from, to - from);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

int Camera::EnabledListId() {
  static const int id = Stage::NewEnabledList();
  return id;
}

Camera::Camera() {
  TrackWhileEnabled(EnabledListId());
}

namespace {

// Where a component comes in a walk of the loaded scenes' trees (current scene first,
// depth first in sibling order, an object's own components before its children's),
// written into `key` (reused, so a steady frame allocates nothing).
void TreeKey(const Component& c, std::vector<size_t>& key) {
  const SceneObject& o = c.sceneObject();
  key.clear();
  const auto& components = o.components();
  for (size_t i = 0; i < components.size(); ++i)
    if (components[i].get() == &c) key.push_back(i);
  key.push_back(0);  // before the children, whose entries are 1 + sibling index
  for (const SceneObject* p = &o; p; p = p->parent())
    key.push_back(static_cast<size_t>(p->transform().GetSiblingIndex()) + 1);
  key.push_back(o.scene() && o.scene()->kind() == Scene::Kind::Persistent ? 1 : 0);
  std::reverse(key.begin(), key.end());
}

// The active and enabled cameras in tree order, in a list kept between calls.
const std::vector<Camera*>& EnabledCamerasInTreeOrder() {
  static std::vector<Camera*> out;
  static std::vector<std::pair<std::vector<size_t>, Camera*>> keyed;
  out.clear();
  for (Behaviour* b : Stage::Current().EnabledList(Camera::EnabledListId()))
    if (b->isActiveAndEnabled()) out.push_back(static_cast<Camera*>(b));
  if (out.size() > 1) {
    // The keys' buffers are kept too: sorting moves them, never frees them.
    if (keyed.size() < out.size()) keyed.resize(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
      TreeKey(*out[i], keyed[i].first);
      keyed[i].second = out[i];
    }
    std::sort(keyed.begin(), keyed.begin() + static_cast<std::ptrdiff_t>(out.size()),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < out.size(); ++i) out[i] = keyed[i].second;
  }
  return out;
}

}  // namespace

Camera* Camera::main() {
  for (Camera* c : EnabledCamerasInTreeOrder())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
  static std::vector<Camera*> out;
  const std::vector<Camera*>& inTreeOrder = EnabledCamerasInTreeOrder();
  out.assign(inTreeOrder.begin(), inTreeOrder.end());
  // Stable by depth: an insertion sort, as std::stable_sort takes a buffer from the heap
  // and the lists are short.
  for (size_t i = 1; i < out.size(); ++i) {
    Camera* c = out[i];
    size_t j = i;
    for (; j > 0 && c->depth < out[j - 1]->depth; --j) out[j] = out[j - 1];
    out[j] = c;
  }
  return out;
}

}  // namespace engine
