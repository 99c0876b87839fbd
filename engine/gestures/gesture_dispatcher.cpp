#include "engine/gestures/gesture_dispatcher.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {
// Reads as none once the dispatcher is destroyed (at the latest when its engine stops),
// so the next engine gets a fresh one.
Ref<GestureDispatcher> g_instance;

// The input step of the gestures: hands the frame's touches to the one dispatcher's
// recognizers, while there is one.
class GestureInput : public EngineSystem {
 public:
  std::vector<PhaseSlot> Phases() const override {
    return {{FramePhase::Input, system_order::kGestures}};
  }
  void RunPhase(FramePhase) override {
    if (GestureDispatcher* d = g_instance.get()) d->ProcessTouches(Input::touches());
  }
};
}  // namespace

GestureDispatcher* GestureDispatcher::Instance() {
  if (GestureDispatcher* existing = g_instance.get()) return existing;
  if (!Stage::CurrentOrNull() || !Engine::Current()) return nullptr;
  SceneObject* holder = SceneObject::Create("GestureDispatcher");
  GestureDispatcher* dispatcher = holder->AddComponent<GestureDispatcher>();
  DontDestroyOnLoad(holder);
  g_instance = dispatcher;
  return dispatcher;
}

GestureDispatcher* GestureDispatcher::InstanceOrNull() {
  return g_instance.get();
}

void GestureDispatcher::AddGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer,
                                             const Object* owner) {
  if (!recognizer) return;
  GestureDispatcher* dispatcher = Instance();
  if (!dispatcher) {
    Log::Error("A gesture recognizer was added while no engine is running.");
    return;
  }
  dispatcher->Add(std::move(recognizer), owner);
}

void GestureDispatcher::RemoveGestureRecognizer(const GestureRecognizer* recognizer) {
  if (GestureDispatcher* dispatcher = InstanceOrNull()) dispatcher->Remove(recognizer);
}

bool GestureDispatcher::IsRegistered(const GestureRecognizer* recognizer) {
  GestureDispatcher* dispatcher = InstanceOrNull();
  if (!dispatcher || !recognizer) return false;
  return std::any_of(dispatcher->entries_.begin(), dispatcher->entries_.end(),
                     [&](const std::shared_ptr<Entry>& e) {
                       return e->recognizer.get() == recognizer && Live(*e);
                     });
}

bool GestureDispatcher::Live(const Entry& entry) {
  return !entry.removed && (!entry.owned || (entry.ownerAnchor && entry.ownerAnchor->alive));
}

void GestureDispatcher::Add(std::shared_ptr<GestureRecognizer> recognizer, const Object* owner) {
  DropDeadOwners();
  for (auto& e : entries_)
    if (e->recognizer == recognizer) return;
  auto entry = std::make_shared<Entry>();
  entry->recognizer = std::move(recognizer);
  entry->owned = owner != nullptr;
  entry->owner = owner;
  if (owner) entry->ownerAnchor = owner->LifeAnchor();
  entries_.push_back(std::move(entry));
}

void GestureDispatcher::Remove(const GestureRecognizer* recognizer) {
  if (!recognizer) return;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if ((*it)->recognizer.get() != recognizer) continue;
    std::shared_ptr<Entry> entry = *it;
    entry->removed = true;
    entries_.erase(it);
    // Half a gesture must not carry over into a later registration.
    entry->recognizer->Reset();
    return;
  }
}

void GestureDispatcher::DropDeadOwners() {
  std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) {
    if (Live(*e)) return false;
    e->removed = true;
    return true;
  });
}

int GestureDispatcher::recognizerCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const std::shared_ptr<Entry>& e) { return Live(*e); }));
}

void GestureDispatcher::ProcessTouches(const std::vector<Touch>& touches) {
  DropDeadOwners();
  std::vector<Touch> began, moved, ended;
  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began:
        began.push_back(t);
        break;
      case TouchPhase::Moved:
        moved.push_back(t);
        break;
      // A cancelled touch ends its gestures: otherwise a recognizer that saw it go down
      // would wait for its lift for ever.
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        ended.push_back(t);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  if (began.empty() && moved.empty() && ended.empty()) return;

  // A copy: callbacks may add or remove recognizers. Added ones start with the next frame;
  // removed ones (and those whose owner a callback destroyed) get nothing more.
  std::vector<std::shared_ptr<Entry>> snapshot = entries_;
  for (const std::shared_ptr<Entry>& entry : snapshot) {
    GestureRecognizer& r = *entry->recognizer;
    auto context = [&]() -> const Object* {
      return entry->owned && Live(*entry) ? entry->owner : this;
    };
    if (!began.empty() && Live(*entry)) {
      bool claimed = false;
      Guarded("TouchesBegan", context(), [&] { claimed = r.TouchesBegan(began); });
      if (claimed) began.clear();
    }
    if (!moved.empty() && Live(*entry)) {
      std::vector<Touch> mine = r.RefreshTracked(moved);
      if (!mine.empty()) Guarded("TouchesMoved", context(), [&] { r.TouchesMoved(mine); });
    }
    if (!ended.empty() && Live(*entry)) {
      std::vector<Touch> mine = r.RefreshTracked(ended);
      if (!mine.empty()) {
        Guarded("TouchesEnded", context(), [&] { r.TouchesEnded(mine); });
        r.Untrack(mine);
      }
    }
  }
}

void GestureDispatcher::Awake() {
  if (g_instance && g_instance.get() != this) {
    // A second dispatcher would hand every touch to its recognizers a second time.
    Log::Warning("There is already a gesture dispatcher; this one dispatches nothing.", this);
    return;
  }
  g_instance = this;
  if (Engine* engine = Engine::Current()) engine->System<GestureInput>();
}

void GestureDispatcher::OnDestroy() {
  auto entries = std::move(entries_);
  for (auto& e : entries) e->removed = true;
}

}  // namespace engine
