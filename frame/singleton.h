// Singleton<T>: base of components that exist once per run and are reached through
// Singleton<T>::Instance(), which reuses a placed instance or creates a persistent one.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/behaviour.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"

template <class T>
class Singleton : public engine::Behaviour {
 public:
  // The one T of the run. With none in the loaded scenes, one is created on a persistent
  // object "(singleton) <type name>". Returns null once any T has been destroyed (as all
  // are at shutdown): code that can run while the app quits must test for null.
  static T* Instance() {
    if (applicationIsQuitting) return nullptr;
    // Recursive: T's Awake runs inside the creation below and may call Instance itself.
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (T* existing = _instance.get()) return existing;

    _instance = engine::FindObjectOfType<T>();
    if (engine::FindObjectsOfType<T>().size() > 1) {
      engine::Log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 "
          "singleton! Reopenning the scene might fix it.");
      return _instance.get();
    }
    if (!_instance) {
      const std::string typeName = engine::TypeNameOf(typeid(T));
      engine::SceneObject* holder = engine::SceneObject::Create("(singleton) " + typeName);
      _instance = holder->AddComponent<T>();
      // T's Awake may have destroyed its own object; then there is nothing to keep.
      if (!_instance) return nullptr;
      engine::DontDestroyOnLoad(holder);
      engine::Log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                            holder->name + "' was created and made persistent across scene loads.",
                        holder);
    } else {
      engine::Log::Info(
          "[Singleton] Using instance already created: " + _instance->sceneObject().name,
          _instance.get());
    }
    return _instance.get();
  }

  // Test support only: a fresh test world is a new run, so it forgets the previous run's
  // instance and quitting state. Never call it from app code.
  static void ResetForTests() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    _instance.Reset();
    applicationIsQuitting = false;
  }

  // Derived types that override this must call Singleton<T>::OnDestroy().
  void OnDestroy() override { applicationIsQuitting = true; }

 private:
  static inline engine::Ref<T> _instance;
  static inline std::recursive_mutex _lock;
  // Read before the lock is taken, hence atomic.
  static inline std::atomic<bool> applicationIsQuitting{false};
};
