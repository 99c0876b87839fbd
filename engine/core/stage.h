// Stage: the live object world. It owns the current scene and the persistent objects,
// runs the lifecycle hooks, keeps the per-frame update list, defers destruction to the
// end of the frame and hosts the routine scheduler. The runtime (Engine) owns one stage
// and calls its steps in frame order; app code reaches it through the static helpers
// (SceneObject::Find, Destroy, Instantiate, ...).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/time/routine.h"

namespace engine {

class Stage {
 public:
  Stage();
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // The stage of the running engine. Current() throws when there is none.
  static Stage& Current();
  static Stage* CurrentOrNull();

  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  RoutineScheduler& routines() { return routines_; }

  // Builds an object in any scene (live or detached) under an optional parent.
  SceneObject* CreateObject(const std::string& name, Scene& scene, SceneObject* parent);
  // Moves a root of a detached scene into a live scene, at its roots or under a parent,
  // and runs the creation hooks of its active components in tree order.
  void Place(SceneObject& root, Scene& target, SceneObject* parent, bool worldPositionStays);
  // Makes a built (detached) scene the current one at once: the old scene's objects are
  // destroyed, the new scene's objects get their creation hooks.
  void ReplaceActiveScene(std::unique_ptr<Scene> scene);

  void Destroy(Object& target);
  void DestroyImmediate(Object& target);
  void DontDestroyOnLoad(SceneObject& object);

  // Frame steps, called by the runtime in this order.
  void RunFixedUpdates();
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  // Deferred destroys; returns the number destroyed.
  int FlushDestroys();
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();
  // Destroys every object of every scene (engine shutdown).
  void Clear();

  // Lifecycle plumbing used by SceneObject, Behaviour and Transform.
  void OnComponentAdded(Component& component);
  void OnActiveChanged(SceneObject& object);
  void OnEnabledChanged(Behaviour& behaviour);
  void Reparent(SceneObject& object, SceneObject* newParent, bool keepWorld);
  // The list that holds the object: its parent's children or its scene's roots.
  static std::vector<std::unique_ptr<SceneObject>>& HolderOf(SceneObject& object);

  // Every root in search order: the current scene's roots, then the persistent ones.
  template <class F>
  void ForEachRoot(F&& visit) const {
    active_->ForEachRoot(visit);
    persistent_->ForEachRoot(visit);
  }

  // Scene loading by name (see SceneManager); the request is applied at the end of the
  // frame. A builder turns a scene name into a detached scene, or null after logging why.
  using SceneBuilder = std::function<std::unique_ptr<Scene>(const std::string& name)>;
  void RequestSceneLoad(std::unique_ptr<Scene> built);
  bool HasPendingSceneLoad() const { return pendingScene_ != nullptr; }
  // Applies a requested scene at the end of the frame; returns true when one was applied.
  bool ApplyPendingSceneLoad();
  // Called after a scene has replaced the previous one and its objects are awake.
  Event<Scene&>& sceneLoaded() { return sceneLoaded_; }

  int updateListSize() const { return static_cast<int>(updateList_.size()); }

  // Enabled lists, so an engine step can reach every enabled camera or renderer without
  // walking the scenes. A kind of behaviour takes an id once (ids are process-wide) and
  // its instances call Behaviour::TrackWhileEnabled with it.
  static int NewEnabledList();
  // The tracked behaviours of the list whose OnEnable ran and whose OnDisable has not: in
  // the loaded scenes (current and persistent) only, in the order they were enabled. A
  // hook that is running may have deactivated one already, so check isActiveAndEnabled.
  // The reference is valid until the next enable or disable: copy it before calling
  // anything that may run hooks.
  const std::vector<Behaviour*>& EnabledList(int id);

 private:
  void ActivateTree(SceneObject& root);
  void ActivateComponents(SceneObject& object);
  void DeactivateComponents(SceneObject& object);
  void EnableBehaviour(Behaviour& b);
  void DisableBehaviour(Behaviour& b);
  void RefreshBehaviour(Behaviour& b);
  void DestroyObjectNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void MarkTreeDead(SceneObject& object);
  // Destroys every root of the scene, with hooks.
  void DestroyAllRoots(Scene& scene);
  std::unique_ptr<SceneObject> TakeOut(SceneObject& object);
  void CompactUpdateList();
  void Track(Behaviour& b);
  void Untrack(Behaviour& b);
  // Out of the update list and the enabled lists.
  void Unlist(Behaviour& b);
  // Drops a behaviour that goes away without hooks from the update and enabled lists.
  void Forget(Behaviour& b);
  static void SetSceneRecursive(SceneObject& object, Scene* scene);
  static void RecomputeActiveFlags(SceneObject& object);
  bool IsBeingDestroyed(const Behaviour& b) const;
  template <class F>
  void ForEachUpdatable(int phase, const char* hook, F&& call);

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  // Every enabled behaviour, in the order enabled (the broadcasts walk it).
  std::vector<Behaviour*> updateList_;
  bool updateListDirty_ = false;
  // Per frame hook (FixedUpdate, Update, LateUpdate): the enabled behaviours whose type
  // defines it, in the order enabled; null where one was removed, until compacted.
  struct PhaseList {
    std::vector<Behaviour*> items;
    bool dirty = false;
  };
  PhaseList phases_[3];
  struct EnabledListSlots {
    std::vector<Behaviour*> items;  // null where one was removed, until compacted
    bool dirty = false;
  };
  std::vector<EnabledListSlots> enabledLists_;
  int iterating_ = 0;
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<Ref<Object>> pendingDestroy_;
  // Destroyed objects wait here until the end of the frame, so memory is never freed
  // under a caller that is still running inside it.
  std::vector<std::unique_ptr<SceneObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  std::unique_ptr<Scene> pendingScene_;
  Event<Scene&> sceneLoaded_{"a scene-loaded listener"};
  RoutineScheduler routines_;
  Stage* previous_ = nullptr;
};

// Free helpers over the current stage.
void Destroy(Object* target);
void DestroyImmediate(Object* target);
void DontDestroyOnLoad(SceneObject* object);

// The first component of type T on an active object of the loaded scenes (current scene
// first, then the persistent objects), or all of them.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

template <class T>
T* FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  Stage::Current().ForEachRoot([&](SceneObject& root) {
    if (!found) found = root.GetComponentInChildren<T>(includeInactive);
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  Stage::Current().ForEachRoot([&](SceneObject& root) {
    auto part = root.GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), part.begin(), part.end());
  });
  return out;
}

}  // namespace engine
