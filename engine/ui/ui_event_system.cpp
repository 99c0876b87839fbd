#include "engine/ui/ui_event_system.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/graphic.h"

namespace engine::ui {
namespace {

// Reads as none once the system is destroyed (at the latest when its engine stops), so
// the next engine gets a fresh one.
Ref<UiEventSystem> g_instance;

using Wants = bool (PointerHandler::*)() const;

// The first enabled handler on the object or its ancestors that wants the event.
Behaviour* FindHandler(Graphic* hit, Wants wants) {
  if (!hit) return nullptr;
  for (SceneObject* o = &hit->sceneObject(); o; o = o->parent()) {
    for (auto& c : o->components()) {
      auto* handler = dynamic_cast<PointerHandler*>(c.get());
      auto* behaviour = dynamic_cast<Behaviour*>(c.get());
      if (handler && behaviour && behaviour->isActiveAndEnabled() && (handler->*wants)())
        return behaviour;
    }
  }
  return nullptr;
}

PointerHandler* AsHandler(const Ref<Behaviour>& b) {
  return dynamic_cast<PointerHandler*>(b.get());
}

template <class F>
void Call(const Ref<Behaviour>& target, const char* what, F&& f) {
  Behaviour* b = target.get();
  if (!b) return;
  PointerHandler* h = dynamic_cast<PointerHandler*>(b);
  if (!h) return;
  Guarded(what, b, [&] { f(*h); });
}

// The input step of the screen-space UI: routes the frame's touches to the controls of the
// one event system, while there is one.
class CanvasInput : public EngineSystem {
 public:
  std::vector<PhaseSlot> Phases() const override {
    return {{FramePhase::Input, system_order::kCanvasInput}};
  }
  void RunPhase(FramePhase) override {
    if (!g_instance) return;
    // The layout pass runs every frame, also where nothing is drawn (headless).
    Canvas::ForceUpdateCanvases();
    if (UiEventSystem* s = g_instance.get()) s->ProcessTouches(Input::touches());
  }
};

}  // namespace

UiEventSystem* UiEventSystem::Instance() {
  if (UiEventSystem* existing = g_instance.get()) return existing;
  if (!Stage::CurrentOrNull() || !Engine::Current()) return nullptr;
  SceneObject* holder = SceneObject::Create("UiEventSystem");
  UiEventSystem* system = holder->AddComponent<UiEventSystem>();
  DontDestroyOnLoad(holder);
  g_instance = system;
  return system;
}

UiEventSystem* UiEventSystem::InstanceOrNull() {
  return g_instance.get();
}

void UiEventSystem::Awake() {
  if (g_instance && g_instance.get() != this) {
    Log::Warning("There is already a UI event system; this one routes nothing.", this);
    return;
  }
  g_instance = this;
  Engine* engine = Engine::Current();
  if (!engine) return;
  engine->System<CanvasInput>();
  CanvasRenderer::EnsureRegistered();
}

void UiEventSystem::OnDestroy() {
  pointers_.clear();
}

namespace {

// The raycast targets under the point, top-most first; with `firstOnly` the filters of
// the ones below the top-most are never asked.
std::vector<Graphic*> Hits(const Vector2& screenPoint, bool firstOnly) {
  Canvas::ForceUpdateCanvases();
  std::vector<Graphic*> hits;
  std::vector<Canvas*> canvases = Canvas::RootCanvases();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    std::vector<Graphic*> graphics = CanvasRenderer::GraphicsOf(**c);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      if (!(*g)->Raycast(screenPoint, nullptr)) continue;
      hits.push_back(*g);
      if (firstOnly) return hits;
    }
  }
  return hits;
}

}  // namespace

std::vector<Graphic*> UiEventSystem::RaycastAll(const Vector2& screenPoint) {
  return Hits(screenPoint, false);
}

Graphic* UiEventSystem::RaycastTop(const Vector2& screenPoint) {
  std::vector<Graphic*> hits = Hits(screenPoint, true);
  return hits.empty() ? nullptr : hits.front();
}

bool UiEventSystem::IsPointerOverUi(const Vector2& screenPoint) {
  return RaycastTop(screenPoint) != nullptr;
}

bool UiEventSystem::IsPointerOverUi(int touchId) {
  if (UiEventSystem* s = InstanceOrNull()) {
    auto it = s->pointers_.find(touchId);
    if (it != s->pointers_.end() && (it->second.press || it->second.drag)) return true;
  }
  for (const Touch& t : Input::touches())
    if (t.fingerId == touchId) return IsPointerOverUi(t.position);
  return false;
}

Behaviour* UiEventSystem::currentSelected() const {
  return selected_.get();
}

void UiEventSystem::SetSelected(Behaviour* selectable) {
  if (selected_.get() == selectable) return;
  Ref<Behaviour> previous = selected_;
  selected_ = Ref<Behaviour>(selectable);
  Call(previous, "OnDeselect", [](PointerHandler& h) { h.OnDeselect(); });
  Call(selected_, "OnSelect", [](PointerHandler& h) { h.OnSelect(); });
}

void UiEventSystem::ProcessTouches(const std::vector<Touch>& touches) {
  // A touch that vanished without ending (input reset) is dropped without a click.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    bool present = std::any_of(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == it->first; });
    if (present) {
      ++it;
      continue;
    }
    Pointer p = it->second;
    it = pointers_.erase(it);
    Call(p.press, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(p.data); });
    if (p.dragStarted) Call(p.drag, "OnEndDrag", [&](PointerHandler& h) { h.OnEndDrag(p.data); });
  }
  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began:
        Began(t);
        break;
      case TouchPhase::Moved:
        Moved(t);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
        Ended(t, false);
        break;
      case TouchPhase::Canceled:
        Ended(t, true);
        break;
    }
  }
}

void UiEventSystem::Began(const Touch& touch) {
  // A finger id reused before its last touch was seen to end: close that one first.
  if (pointers_.count(touch.fingerId)) Ended(touch, true);
  Graphic* hit = RaycastTop(touch.position);
  Pointer p;
  p.data.touchId = touch.fingerId;
  p.data.position = touch.position;
  p.data.pressPosition = touch.position;
  p.press = Ref<Behaviour>(FindHandler(hit, &PointerHandler::HandlesPress));
  p.drag = Ref<Behaviour>(FindHandler(hit, &PointerHandler::HandlesDrag));
  p.eligibleForClick = static_cast<bool>(p.press);
  // A press anywhere but on the focused control ends its edit.
  if (selected_ && selected_ != p.press) SetSelected(nullptr);
  pointers_[touch.fingerId] = p;
  Call(p.press, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(p.data); });
  if (PointerHandler* drag = AsHandler(p.drag); drag && !drag->UsesDragThreshold()) {
    Pointer& live = pointers_[touch.fingerId];
    live.dragStarted = true;
    live.data.dragging = true;
    Call(live.drag, "OnBeginDrag", [&](PointerHandler& h) { h.OnBeginDrag(live.data); });
  }
}

void UiEventSystem::Moved(const Touch& touch) {
  auto it = pointers_.find(touch.fingerId);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  p.data.delta = touch.position - p.data.position;
  p.data.position = touch.position;
  if (!p.drag) return;
  if (!p.dragStarted && Vector2::Distance(touch.position, p.data.pressPosition) >= dragThreshold) {
    p.dragStarted = true;
    p.data.dragging = true;
    PointerEventData data = p.data;
    Call(p.drag, "OnBeginDrag", [&](PointerHandler& h) { h.OnBeginDrag(data); });
    // A drag taken by another control (a scroll view under a button) ends the press.
    if (p.press && p.press != p.drag) {
      Ref<Behaviour> press = p.press;
      p.press.Reset();
      p.eligibleForClick = false;
      Call(press, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(data); });
    }
  }
  // The handlers above may have ended this touch's entry (a destroyed system clears it).
  it = pointers_.find(touch.fingerId);
  if (it == pointers_.end() || !it->second.dragStarted) return;
  PointerEventData data = it->second.data;
  Call(it->second.drag, "OnDrag", [&](PointerHandler& h) { h.OnDrag(data); });
}

void UiEventSystem::Ended(const Touch& touch, bool cancelled) {
  auto it = pointers_.find(touch.fingerId);
  if (it == pointers_.end()) return;
  Pointer p = it->second;
  pointers_.erase(it);
  p.data.delta = touch.position - p.data.position;
  p.data.position = touch.position;
  Call(p.press, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(p.data); });
  if (!cancelled && p.eligibleForClick && p.press) {
    Behaviour* under = FindHandler(RaycastTop(touch.position), &PointerHandler::HandlesPress);
    if (under && under == p.press.get())
      Call(p.press, "OnPointerClick", [&](PointerHandler& h) { h.OnPointerClick(p.data); });
  }
  if (p.dragStarted) Call(p.drag, "OnEndDrag", [&](PointerHandler& h) { h.OnEndDrag(p.data); });
}

}  // namespace engine::ui
