/*
 * Tracks which canvases are enabled, picks out the roots in draw order and fits each root to the
 * screen. OnEnable puts a canvas in a shared list with a rising number and OnDisable takes it out;
 * RootCanvases filters and sorts that list for layout and drawing. Layout turns the scale factor
 * into the size, scale and position of the RectTransform, then applies the tree below it. It does
 * nothing without a RectTransform, so Awake adds a missing one.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"

namespace engine::ui {
namespace {

// Enabled canvases; handles, so a canvas destroyed without OnDisable drops out.
std::vector<Ref<Canvas>>& Enabled() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}
long g_enableCounter = 0;

}  // namespace

bool Canvas::isRootCanvas() const {
  for (SceneObject* o = sceneObject().parent(); o; o = o->parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->enabled()) return false;
  return true;
}

// Keeps overwriting the result on the way up, so the topmost enabled canvas wins. With none above,
// the canvas returns itself, even when it is disabled.
Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (SceneObject* o = sceneObject().parent(); o; o = o->parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->enabled()) root = c;
  return root;
}

RectTransform* Canvas::rectTransform() const {
  return GetComponent<RectTransform>();
}

std::vector<Canvas*> Canvas::RootCanvases() {
  auto& all = Enabled();
  // Dead handles must go first: the loop below dereferences each entry without a check.
  std::erase_if(all, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> roots;
  for (auto& ref : all) {
    Canvas* c = ref.get();
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableOrder_ < b->enableOrder_;
  });
  return roots;
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : RootCanvases()) c->Layout(Screen::width(), Screen::height());
}

void Canvas::Layout(int screenWidth, int screenHeight) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  // A nested canvas takes no size from the screen, and its scaleFactor_ stays as it was.
  if (!isRootCanvas()) {
    rt->ApplyTree();
    return;
  }
  float factor = 1.0f;
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    factor = scaler->ComputeScaleFactor(screenWidth, screenHeight);
  // Written as a negated test so that NaN also falls back to 1; the factor is a divisor below.
  if (!(factor > 0) || !std::isfinite(factor)) factor = 1.0f;
  scaleFactor_ = factor;

  Transform& t = transform();
  Vector3 scale(factor, factor, 1.0f);
  if (t.localScale() != scale) t.SetLocalScale(scale);
  if (t.localRotation() != Quaternion::identity() && !t.parent())
    t.SetLocalRotation(Quaternion::identity());
  rt->pivot_ = Vector2(0.5f, 0.5f);
  // For a 1920 by 1080 screen and a factor of 2 the size is 960 by 540, which the scale of 2
  // brings back to full screen pixels.
  rt->sizeDelta_ =
      Vector2(static_cast<float>(screenWidth) / factor, static_cast<float>(screenHeight) / factor);
  Vector3 centre(static_cast<float>(screenWidth) / 2.0f, static_cast<float>(screenHeight) / 2.0f,
                 t.position().z);
  if (t.position() != centre) t.SetPosition(centre);
  // The canvas is placed by the screen, not by its anchored position.
  rt->placed_ = true;
  rt->placedParent_ = t.parent();
  rt->placedReference_ = rt->AnchorReference();
  rt->placedLocal_ = Vector2(t.localPosition());
  rt->anchoredPosition_ = rt->placedLocal_ - rt->placedReference_;
  rt->ApplyTree();
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) sceneObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  auto& all = Enabled();
  std::erase_if(all, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
  all.push_back(Ref<Canvas>(this));
  enableOrder_ = ++g_enableCounter;
  CanvasRenderer::EnsureRegistered();
  UiEventSystem::Instance();
  if (isRootCanvas()) Layout(Screen::width(), Screen::height());
}

void Canvas::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

}  // namespace engine::ui
