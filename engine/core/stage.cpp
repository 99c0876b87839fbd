/*
 * Owns the active and the persistent scene and drives the life of their objects: waking, enabling,
 * starting, frame hooks, moving and destruction. Changes of state meet in RefreshBehaviour, which
 * compares what a behaviour should be with what its hooks were last told. Since hooks may change
 * almost anything, the code walks copied lists of handles and checks each handle again before use.
 * Lists that are being walked get null slots instead of erasures, and dead objects keep their
 * memory until FlushDestroys runs outside a loop. Scene loads arrive fully built and replace the
 * active scene in one step.
 */
#include "engine/core/stage.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// The stage that Stage::Current returns. Each stage remembers the one before it, so a stage made
// while another runs hides it until it is destroyed.
Stage* g_current = nullptr;

// Behaviours of an object as handles, so hooks may add or destroy components meanwhile.
std::vector<Ref<Behaviour>> BehavioursOf(const SceneObject& o) {
  std::vector<Ref<Behaviour>> out;
  for (auto& c : o.components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
  return out;
}

// After a change of parent: the local values that give the old world placement.
void RestoreWorldPlacement(Transform& t, const Vector3& position, const Quaternion& rotation,
                           const Vector3& scale) {
  t.SetPosition(position);
  t.SetRotation(rotation);
  Transform* parent = t.parent();
  Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
  // The local scale is the world scale divided by the parent's: a world scale of 6 under a parent
  // scale of 2 gives 3. An axis where the parent's scale is 0 has no such value and gets 0 in
  // place of a division by zero.
  t.SetLocalScale(Vector3(ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0,
                          ps.z != 0 ? scale.z / ps.z : 0));
}

}  // namespace

Stage::Stage()
    : active_(std::make_unique<Scene>("Untitled", Scene::Kind::Live)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", Scene::Kind::Persistent)) {
  previous_ = g_current;
  g_current = this;
}

Stage::~Stage() {
  // Clear runs while this stage is still the current one, because the OnDisable and OnDestroy
  // hooks it calls may use Stage::Current.
  Clear();
  if (g_current == this) g_current = previous_;
}

Stage& Stage::Current() {
  if (!g_current) throw std::logic_error("No engine stage is running.");
  return *g_current;
}

Stage* Stage::CurrentOrNull() {
  return g_current;
}

std::vector<std::unique_ptr<SceneObject>>& Stage::HolderOf(SceneObject& o) {
  if (o.parent_) return o.parent_->children_;
  o.scene_->Compact();
  return o.scene_->roots_;
}

// Hands the ownership of an object to the caller, or null when its holder doesn't have it. The
// object's parent_ and scene_ still hold the old values afterwards; the caller must set them.
std::unique_ptr<SceneObject> Stage::TakeOut(SceneObject& o) {
  if (!o.parent_) return o.scene_->TakeOutRoot(o);
  auto& holder = o.parent_->children_;
  auto it = std::find_if(holder.begin(), holder.end(), [&](auto& p) { return p.get() == &o; });
  if (it == holder.end()) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  holder.erase(it);
  return owned;
}

void Stage::SetSceneRecursive(SceneObject& o, Scene* scene) {
  o.scene_ = scene;
  for (auto& c : o.children_) SetSceneRecursive(*c, scene);
}

void Stage::RecomputeActiveFlags(SceneObject& o) {
  // The parent's flag has to be right before the call, and each object is settled before its
  // children. With an inactive root, a child whose own flag is on still becomes inactive in the
  // hierarchy.
  o.activeInHierarchy_ = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
  for (auto& c : o.children_) RecomputeActiveFlags(*c);
}

SceneObject* Stage::CreateObject(const std::string& name, Scene& scene, SceneObject* parent) {
  std::unique_ptr<SceneObject> owned(new SceneObject(name));
  SceneObject* raw = owned.get();
  // With a parent given, the scene argument is ignored in favour of the parent's scene, so a tree
  // never spans two scenes.
  raw->scene_ = parent ? parent->scene_ : &scene;
  raw->parent_ = parent;
  raw->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
  if (parent)
    parent->children_.push_back(std::move(owned));
  else
    scene.AddRoot(std::move(owned));
  return raw;
}

// ---- lifecycle ---------------------------------------------------------------------------

void Stage::OnComponentAdded(Component& c) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  // Only behaviours have lifecycle hooks. On an inactive object nothing runs yet;
  // ActivateComponents calls Awake when the object first becomes active.
  if (!b || !c.sceneObject().activeInHierarchy_) return;
  Ref<Behaviour> alive(b);
  // Set before the hook, so Awake can't be run a second time by something the hook itself does.
  b->awoken_ = true;
  Guarded("Awake", b, [&] { b->Awake(); });
  // Awake may have destroyed the behaviour; if it only disabled it or its object, RefreshBehaviour
  // finds that and OnEnable is not called.
  if (alive) RefreshBehaviour(*b);
}

// Brings a behaviour in line with its flags. It should be enabled only when it is awake, switched
// on, alive and on an active object in a live scene; enabledCalled_ holds what its hooks last
// heard. A call that finds both equal does nothing, so callers may call it after each change
// without pairing OnEnable and OnDisable themselves.
void Stage::RefreshBehaviour(Behaviour& b) {
  SceneObject& o = b.sceneObject();
  bool should = b.awoken_ && b.enabled_ && o.activeInHierarchy_ && o.scene_ && o.scene_->IsLive() &&
                b.IsAlive();
  if (should && !b.enabledCalled_)
    EnableBehaviour(b);
  else if (!should && b.enabledCalled_)
    DisableBehaviour(b);
}

void Stage::EnableBehaviour(Behaviour& b) {
  // All bookkeeping is done before OnEnable, so a hook that disables its own behaviour finds
  // complete entries to undo.
  b.enabledCalled_ = true;
  b.updateIndex_ = static_cast<int>(updateList_.size());
  updateList_.push_back(&b);
  for (int phase = 0; phase < 3; ++phase) {
    // One bit for each frame hook, in the order FixedUpdate, Update, LateUpdate. A mask of 6 is
    // bits 1 and 2, which lists the behaviour for Update and LateUpdate only.
    if ((b.frameHooks_ & (1 << phase)) == 0) continue;
    b.phaseIndex_[phase] = static_cast<int>(phases_[phase].items.size());
    phases_[phase].items.push_back(&b);
  }
  Track(b);
  // Start runs once in a behaviour's life and is queued at most once at a time, so switching it
  // off and on before RunStarts adds no second entry.
  if (!b.started_ && !b.startQueued_) {
    b.startQueued_ = true;
    pendingStart_.emplace_back(&b);
  }
  Guarded("OnEnable", &b, [&] { b.OnEnable(); });
}

void Stage::DisableBehaviour(Behaviour& b) {
  // Cleared and unlisted first, so that OnDisable sees a behaviour that is already off and may
  // enable it again.
  b.enabledCalled_ = false;
  Unlist(b);
  Guarded("OnDisable", &b, [&] { b.OnDisable(); });
}

// Ids count up from 0 and are shared by all stages; each stage holds its own list for an id.
int Stage::NewEnabledList() {
  static int next = 0;
  return next++;
}

void Stage::Track(Behaviour& b) {
  // A negative list number means the type is not tracked, and an index of 0 or more means the
  // behaviour is already in its list.
  if (b.trackedList_ < 0 || b.trackedIndex_ >= 0) return;
  if (enabledLists_.size() <= static_cast<size_t>(b.trackedList_))
    enabledLists_.resize(b.trackedList_ + 1);
  auto& items = enabledLists_[b.trackedList_].items;
  b.trackedIndex_ = static_cast<int>(items.size());
  items.push_back(&b);
}

// Takes a behaviour out of its lists by blanking its slots. Erasing would shift the later entries
// under a running loop and make their stored indices wrong; the dirty flags have the gaps closed
// later.
void Stage::Unlist(Behaviour& b) {
  if (b.updateIndex_ >= 0) {
    updateList_[b.updateIndex_] = nullptr;
    b.updateIndex_ = -1;
    updateListDirty_ = true;
  }
  for (int phase = 0; phase < 3; ++phase) {
    if (b.phaseIndex_[phase] < 0) continue;
    auto index = static_cast<size_t>(b.phaseIndex_[phase]);
    b.phaseIndex_[phase] = -1;
    // Checked: the lists are dropped wholesale when the stage is cleared.
    std::vector<Behaviour*>& items = phases_[phase].items;
    if (index >= items.size() || items[index] != &b) continue;
    items[index] = nullptr;
    phases_[phase].dirty = true;
  }
  Untrack(b);
}

void Stage::Untrack(Behaviour& b) {
  if (b.trackedIndex_ < 0) return;
  auto index = static_cast<size_t>(b.trackedIndex_);
  b.trackedIndex_ = -1;
  // Checked: the lists are dropped wholesale when the stage is cleared.
  if (static_cast<size_t>(b.trackedList_) >= enabledLists_.size()) return;
  EnabledListSlots& list = enabledLists_[b.trackedList_];
  if (index >= list.items.size() || list.items[index] != &b) return;
  list.items[index] = nullptr;
  list.dirty = true;
}

// Removes a behaviour from the lists without calling OnDisable, for cases where its hooks must not
// run any more.
void Stage::Forget(Behaviour& b) {
  if (!b.enabledCalled_) return;
  b.enabledCalled_ = false;
  Unlist(b);
}

// Gaps are closed only here, when the list is asked for: [A, null, C] becomes [A, C] and C's index
// goes from 2 to 1. The result is the list itself, not a copy: during a walk a disable leaves a
// null in it, and an enable appends and may move its storage. An unknown id gives an empty list.
const std::vector<Behaviour*>& Stage::EnabledList(int id) {
  static const std::vector<Behaviour*> none;
  if (id < 0 || static_cast<size_t>(id) >= enabledLists_.size()) return none;
  EnabledListSlots& list = enabledLists_[id];
  if (list.dirty) {
    size_t w = 0;
    for (Behaviour* b : list.items) {
      if (!b) continue;
      b->trackedIndex_ = static_cast<int>(w);
      list.items[w++] = b;
    }
    list.items.resize(w);
    list.dirty = false;
  }
  return list.items;
}

void Stage::OnEnabledChanged(Behaviour& b) {
  // Before Awake the switch is only remembered; activation reads it later.
  if (b.awoken_) RefreshBehaviour(b);
}

void Stage::ActivateComponents(SceneObject& o) {
  for (auto& ref : BehavioursOf(o)) {
    Behaviour* b = ref.get();
    // Read anew for each behaviour, as an earlier hook may have destroyed this one or deactivated
    // the object.
    if (!b || !o.activeInHierarchy_) continue;
    if (!b->awoken_) {
      b->awoken_ = true;
      Guarded("Awake", b, [&] { b->Awake(); });
      if (!ref) continue;
    }
    RefreshBehaviour(*b);
  }
}

void Stage::DeactivateComponents(SceneObject& o) {
  for (auto& ref : BehavioursOf(o)) {
    Behaviour* b = ref.get();
    if (!b) continue;
    // Routines stop for disabled behaviours too, which RefreshBehaviour would pass over as already
    // off.
    routines_.StopAllOf(*b);
    RefreshBehaviour(*b);
  }
}

void Stage::ActivateTree(SceneObject& root) {
  std::vector<Ref<SceneObject>> tree;
  // The tree is listed before any hook runs, so hooks may add, move or destroy children during the
  // walk. Each object gets Awake and OnEnable for its components before the next object has its
  // turn.
  CollectTree(root, tree);
  for (auto& ref : tree)
    if (SceneObject* o = ref.get(); o && o->activeInHierarchy_) ActivateComponents(*o);
}

void Stage::OnActiveChanged(SceneObject& obj) {
  bool parentActive = !obj.parent_ || obj.parent_->activeInHierarchy_;
  bool now = parentActive && obj.activeSelf_;
  // Nothing changes for the hierarchy when a parent decides: switching on a child under an
  // inactive parent gives false before and after, so no hook runs.
  if (now == obj.activeInHierarchy_) return;
  // Flags of the whole subtree change first, so hooks see a consistent hierarchy.
  std::vector<Ref<SceneObject>> changed;
  std::vector<SceneObject*> stack{&obj};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    bool state = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
    // An object whose result stays the same shields its whole subtree, since its descendants
    // depend on the parents above only through it.
    if (state == o->activeInHierarchy_) continue;
    o->activeInHierarchy_ = state;
    changed.emplace_back(o);
    // Pushed in reverse, so the stack gives them back in sibling order and the hooks run in that
    // order.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      stack.push_back(it->get());
  }
  if (!obj.scene_ || !obj.scene_->IsLive()) return;
  for (auto& ref : changed) {
    SceneObject* o = ref.get();
    // A hook may have switched this object back in the meantime; the nested call has dealt with
    // it, so it is skipped.
    if (!o || o->activeInHierarchy_ != now) continue;
    if (now)
      ActivateComponents(*o);
    else
      DeactivateComponents(*o);
  }
}

// Moves a tree from the root of its scene into a target scene or under a parent, and wakes it when
// the destination is live. Flags and scene pointers are set for the whole tree before the first
// hook runs.
void Stage::Place(SceneObject& root, Scene& target, SceneObject* parent, bool keepWorld) {
  // World values are read while the old links are still in place; after the move they would be
  // worked out from the new parent.
  Vector3 position = root.transform().position();
  Quaternion rotation = root.transform().rotation();
  Vector3 scale = root.transform().lossyScale();
  std::unique_ptr<SceneObject> owned = TakeOut(root);
  if (!owned) {
    Log::Error("An object can only be placed from the root of its scene.", &root);
    return;
  }
  root.parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(owned));
  else
    target.AddRoot(std::move(owned));
  SetSceneRecursive(root, parent ? parent->scene_ : &target);
  if (keepWorld && parent) RestoreWorldPlacement(root.transform(), position, rotation, scale);
  RecomputeActiveFlags(root);
  if (root.scene_->IsLive()) ActivateTree(root);
}

void Stage::Reparent(SceneObject& o, SceneObject* newParent, bool keepWorld) {
  // Walks up from the new parent; meeting the object itself there means the move would close a
  // loop that no root owns.
  for (SceneObject* p = newParent; p; p = p->parent_) {
    if (p == &o) {
      Log::Error("Cannot make an object the child of itself or of one of its descendants.", &o);
      return;
    }
  }
  if (newParent == o.parent_) return;
  // Without a new parent the object becomes a root of the scene it is already in.
  Scene* targetScene = newParent ? newParent->scene_ : o.scene_;
  bool wasLive = o.scene_ && o.scene_->IsLive();
  if (wasLive && !targetScene->IsLive()) {
    Log::Error("Cannot move a live object under an object that is not in a loaded scene.", &o);
    return;
  }
  Transform& t = o.transform();
  Vector3 position = t.position();
  Quaternion rotation = t.rotation();
  Vector3 scale = t.lossyScale();
  std::unique_ptr<SceneObject> owned = TakeOut(o);
  o.parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(std::move(owned));
  else
    targetScene->AddRoot(std::move(owned));
  if (targetScene != o.scene_) SetSceneRecursive(o, targetScene);
  if (keepWorld) RestoreWorldPlacement(t, position, rotation, scale);
  t.MarkMoved();
  // A tree entering a live scene is activated as a whole. Its flags may have been true all along
  // in the detached scene, so a comparison of old and new flags would show no change and nothing
  // would wake. For other moves OnActiveChanged needs the old flags to find the differences, so
  // they are not recomputed first.
  if (!wasLive && targetScene->IsLive()) {
    RecomputeActiveFlags(o);
    ActivateTree(o);
  } else {
    OnActiveChanged(o);
  }
}

void Stage::DontDestroyOnLoad(SceneObject& object) {
  if (object.parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects or components on root objects.",
                 &object);
    return;
  }
  if (object.scene_ == persistent_.get()) return;
  if (!object.scene_ || !object.scene_->IsLive()) {
    Log::Warning("DontDestroyOnLoad only works for objects of a loaded scene.", &object);
    return;
  }
  // Only the owner and the scene pointers change. The object stays active and no hook runs, so its
  // behaviours don't notice the move.
  std::unique_ptr<SceneObject> owned = TakeOut(object);
  persistent_->AddRoot(std::move(owned));
  SetSceneRecursive(object, persistent_.get());
}

// ---- destruction -------------------------------------------------------------------------

void Stage::Destroy(Object& target) {
  // Destruction here is only a request: the target is marked and queued, and stays usable until
  // FlushDestroys. The mark makes a repeated call do nothing and keeps a pending Start from
  // running.
  if (!target.IsAlive()) return;
  if (dynamic_cast<Transform*>(&target)) {
    Log::Error("Destroying the transform of an object is not allowed; destroy the object instead.",
               &target);
    return;
  }
  if (auto* c = dynamic_cast<Component*>(&target)) {
    if (c->destroying_) return;
    c->destroying_ = true;
  } else if (auto* o = dynamic_cast<SceneObject*>(&target)) {
    if (o->destroying_) return;
    o->destroying_ = true;
  }
  pendingDestroy_.emplace_back(&target);
}

void Stage::DestroyImmediate(Object& target) {
  // The hooks run inside this call and the target is dead on return. Its memory is still kept
  // until a later flush, because the caller may be a method of the very object being destroyed.
  if (!target.IsAlive()) return;
  if (dynamic_cast<Transform*>(&target)) {
    Log::Error("Destroying the transform of an object is not allowed; destroy the object instead.",
               &target);
    return;
  }
  if (auto* o = dynamic_cast<SceneObject*>(&target))
    DestroyObjectNow(*o);
  else if (auto* c = dynamic_cast<Component*>(&target))
    DestroyComponentNow(*c);
}

void Stage::MarkTreeDead(SceneObject& o) {
  for (auto& c : o.components_) {
    // A hook may have enabled one after the disable step above; it goes without hooks.
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) Forget(*b);
    c->MarkDead();
  }
  // Children are marked before their parent, so the whole subtree is dead by the time the object
  // itself is.
  for (auto& child : o.children_) MarkTreeDead(*child);
  o.MarkDead();
}

// Runs the hooks in two passes over the tree, all OnDisable calls first and then the OnDestroy
// calls, so that an OnDestroy finds the behaviours listed in the tree already told to stop.
// Handles are checked in both passes, as each hook may destroy others.
void Stage::DestroyObjectNow(SceneObject& o) {
  o.destroying_ = true;
  bool live = o.scene_ && o.scene_->IsLive();
  if (live) {
    std::vector<Ref<SceneObject>> tree;
    CollectTree(o, tree);
    for (auto& ref : tree) {
      if (!ref) continue;
      for (auto& b : BehavioursOf(*ref)) {
        if (!b) continue;
        routines_.StopAllOf(*b);
        if (b->enabledCalled_) DisableBehaviour(*b);
      }
    }
    for (auto& ref : tree) {
      if (!ref) continue;
      for (auto& b : BehavioursOf(*ref)) {
        // A behaviour that never had Awake gets no OnDestroy either.
        if (!b || !b->awoken_) continue;
        b->awoken_ = false;  // OnDestroy runs once
        Guarded("OnDestroy", b.get(), [&] { b->OnDestroy(); });
      }
    }
  }
  if (!o.IsAlive()) return;  // a hook destroyed it already
  // Anything a hook added meanwhile goes too, without hooks of its own.
  MarkTreeDead(o);
  // The object moves from its holder to the dead list, which keeps its memory valid for frame
  // loops and calls still on the stack.
  if (auto owned = TakeOut(o)) deadObjects_.push_back(std::move(owned));
}

void Stage::DestroyComponentNow(Component& c) {
  c.destroying_ = true;
  SceneObject& o = c.sceneObject();
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && o.scene_ && o.scene_->IsLive()) {
    // Either hook may destroy this component or its object; the handle shows that, and the rest is
    // skipped so it isn't removed twice.
    Ref<Behaviour> alive(b);
    routines_.StopAllOf(*b);
    if (b->enabledCalled_) DisableBehaviour(*b);
    if (alive && b->awoken_) {
      b->awoken_ = false;
      Guarded("OnDestroy", b, [&] { b->OnDestroy(); });
    }
    if (!alive) return;
  }
  // Its own OnDisable may have enabled it again; it goes without hooks.
  if (auto* b = dynamic_cast<Behaviour*>(&c)) Forget(*b);
  c.MarkDead();
  auto& list = o.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    deadComponents_.push_back(std::move(*it));
    list.erase(it);
    // Tells holders of cached lookups on this object that they are out of date.
    ++o.componentsVersion_;
  }
}

int Stage::FlushDestroys() {
  int count = 0;
  // Hooks of destroyed objects may destroy more; a bounded number of rounds settles it.
  for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
    // The queue is taken over before the hooks run, so a Destroy call made by a hook lands in a
    // new list for the next round. If OnDestroy of A destroys B, round one handles A, round two
    // handles B, and the count is 2. Whatever is left after 16 rounds waits for the next flush.
    auto list = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& ref : list) {
      Object* target = ref.get();
      if (!target) continue;
      if (auto* o = dynamic_cast<SceneObject*>(target))
        DestroyObjectNow(*o);
      else if (auto* c = dynamic_cast<Component*>(target))
        DestroyComponentNow(*c);
      ++count;
    }
  }
  // Within a frame loop or RunStarts nothing is freed, since a behaviour further up the call stack
  // may be among the dead.
  if (iterating_ == 0) {
    deadComponents_.clear();
    deadObjects_.clear();
    CompactUpdateList();
  }
  return count;
}

bool Stage::IsBeingDestroyed(const Behaviour& b) const {
  if (b.destroying_) return true;
  // The mark sits only on the object passed to Destroy, so a behaviour deep in its tree has to
  // look at all its ancestors.
  for (const SceneObject* o = &b.sceneObject(); o; o = o->parent_)
    if (o->destroying_) return true;
  return false;
}

// ---- frame steps -------------------------------------------------------------------------

void Stage::CompactUpdateList() {
  // Moving entries during a loop would make it skip or repeat some, so nested calls leave the gaps
  // for the outermost one.
  if (iterating_ > 0) return;
  if (updateListDirty_) {
    size_t w = 0;
    for (size_t r = 0; r < updateList_.size(); ++r) {
      Behaviour* b = updateList_[r];
      if (!b) continue;
      // Entries slide down in order and their stored indices follow; a stale index would make
      // Unlist blank another behaviour's slot.
      b->updateIndex_ = static_cast<int>(w);
      updateList_[w++] = b;
    }
    updateList_.resize(w);
    updateListDirty_ = false;
  }
  for (int phase = 0; phase < 3; ++phase) {
    PhaseList& list = phases_[phase];
    if (!list.dirty) continue;
    size_t w = 0;
    for (Behaviour* b : list.items) {
      if (!b) continue;
      b->phaseIndex_[phase] = static_cast<int>(w);
      list.items[w++] = b;
    }
    list.items.resize(w);
    list.dirty = false;
  }
}

// Calls one frame hook on the started behaviours listed for it, in the order they were enabled.
// The counter holds back freeing and compaction while the loop runs, also when loops are nested;
// the last one out closes the gaps.
template <class F>
void Stage::ForEachUpdatable(int phase, const char* hook, F&& call) {
  ++iterating_;
  // Behaviours enabled during the loop are appended and reached in the same pass, but
  // only started ones get frame hooks. Indexed, not iterated: the loop may append.
  std::vector<Behaviour*>& items = phases_[phase].items;
  // Behaviours lie all over the heap: fetching a few ahead hides most of the misses of a
  // long list.
  constexpr size_t kAhead = 24;
  for (size_t i = 0; i < items.size(); ++i) {
    // In a list of 100, step 0 fetches entry 24 and step 75 entry 99; the last 24 steps have
    // nothing left to fetch.
    if (i + kAhead < items.size())
      if (Behaviour* next = items[i + kAhead]) {
        __builtin_prefetch(next);
        __builtin_prefetch(&next->started_);
        __builtin_prefetch(reinterpret_cast<const char*>(&next->started_) + 64);
      }
    Behaviour* b = items[i];
    // A null slot is a behaviour disabled since the last compaction. One that isn't started yet
    // stays listed and is passed over until RunStarts has reached it.
    if (!b || !b->started_) continue;
    Guarded(hook, b, [&] { call(*b); });
  }
  --iterating_;
  CompactUpdateList();
}

void Stage::RunFixedUpdates() {
  ForEachUpdatable(0, "FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
}

void Stage::RunUpdates() {
  ForEachUpdatable(1, "Update", [](Behaviour& b) { b.Update(); });
}

void Stage::RunLateUpdates() {
  ForEachUpdatable(2, "LateUpdate", [](Behaviour& b) { b.LateUpdate(); });
}

void Stage::RunStarts() {
  // Taken over as a whole: behaviours enabled by a Start hook go into a new queue and start in the
  // next run, not in this one.
  auto list = std::move(pendingStart_);
  pendingStart_.clear();
  ++iterating_;
  for (auto& ref : list) {
    Behaviour* b = ref.get();
    if (!b) continue;
    // Cleared before the checks below, or a behaviour skipped now could never be queued again.
    b->startQueued_ = false;
    // A behaviour disabled before its start is queued again when it is enabled.
    if (b->started_ || !b->enabledCalled_ || IsBeingDestroyed(*b)) continue;
    b->started_ = true;
    Guarded("Start", b, [&] { b->Start(); });
  }
  --iterating_;
  CompactUpdateList();
}

void Stage::BroadcastApplicationPause(bool paused) {
  // Copied into handles, since a hook may enable, disable or destroy others. Null slots become
  // empty handles and are skipped, and a behaviour disabled by an earlier hook still gets the
  // call.
  std::vector<Ref<Behaviour>> targets(updateList_.begin(), updateList_.end());
  for (auto& b : targets)
    if (b) Guarded("OnApplicationPause", b.get(), [&] { b->OnApplicationPause(paused); });
}

void Stage::BroadcastApplicationQuit() {
  std::vector<Ref<Behaviour>> targets(updateList_.begin(), updateList_.end());
  for (auto& b : targets)
    if (b) Guarded("OnApplicationQuit", b.get(), [&] { b->OnApplicationQuit(); });
}

// Tears everything down with hooks first, then drops what is queued. The queues are emptied after
// the roots are gone, because OnDisable and OnDestroy may still add to them, and the dead objects
// are freed only when no more hooks will run.
void Stage::Clear() {
  pendingScene_.reset();
  DestroyAllRoots(*active_);
  DestroyAllRoots(*persistent_);
  pendingDestroy_.clear();
  pendingStart_.clear();
  routines_.Clear();
  deadComponents_.clear();
  deadObjects_.clear();
  updateList_.clear();
  updateListDirty_ = false;
  for (PhaseList& list : phases_) list = PhaseList();
  enabledLists_.clear();
}

// ---- scenes ------------------------------------------------------------------------------

void Stage::DestroyAllRoots(Scene& scene) {
  // Starts over after each root, because hooks may create or destroy roots meanwhile; objects they
  // add to this scene are destroyed as well.
  for (;;) {
    scene.Compact();
    if (scene.roots_.empty()) return;
    SceneObject* root = scene.roots_.back().get();
    DestroyObjectNow(*root);
    // Normally gone now; a root a hook had already destroyed is dropped here.
    if (!scene.roots_.empty() && scene.roots_.back().get() == root) {
      scene.roots_.pop_back();
    }
  }
}

// While the old roots are destroyed the old scene is still the active one, so objects their hooks
// create there go with it. Persistent objects are not touched.
void Stage::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
  // The old scene goes first (OnDisable, OnDestroy), then the new one wakes.
  DestroyAllRoots(*active_);
  // Set before any activation, since RefreshBehaviour enables nothing in a scene that isn't live.
  scene->kind_ = Scene::Kind::Live;
  active_ = std::move(scene);
  std::vector<Ref<SceneObject>> roots;
  active_->Compact();
  for (auto& r : active_->roots_) {
    // Flags are recomputed for all roots before the first hook, so an Awake that searches the
    // scene sees the right state in trees that are not awake yet.
    RecomputeActiveFlags(*r);
    roots.emplace_back(r.get());
  }
  for (auto& r : roots)
    if (r) ActivateTree(*r);
}

void Stage::RequestSceneLoad(std::unique_ptr<Scene> built) {
  // There is one slot: a second request before the load is applied replaces the first, whose scene
  // is then destroyed unused.
  pendingScene_ = std::move(built);
}

bool Stage::ApplyPendingSceneLoad() {
  if (!pendingScene_) return false;
  // The slot is empty before any hook runs, so a scene requested by a hook stays pending for the
  // next call.
  ReplaceActiveScene(std::move(pendingScene_));
  // Listeners hear of the scene after the Awake and OnEnable hooks of its active objects, but its
  // Start hooks wait for RunStarts.
  sceneLoaded_.Invoke(*active_);
  return true;
}

// ---- free helpers ------------------------------------------------------------------------

void Destroy(Object* target) {
  // A null target is ignored here and in the two helpers below; any other needs a running stage,
  // or Current throws.
  if (target) Stage::Current().Destroy(*target);
}

void DestroyImmediate(Object* target) {
  if (target) Stage::Current().DestroyImmediate(*target);
}

void DontDestroyOnLoad(SceneObject* object) {
  if (object) Stage::Current().DontDestroyOnLoad(*object);
}

}  // namespace engine
