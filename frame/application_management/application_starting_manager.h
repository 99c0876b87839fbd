// The start-up chain: the current environment's start-up steps run one at a time, each
// handed a callback that starts the next; after the last, the initialisation events fire
// (the scene-configured list first, then the code subscribers of the moment the chain
// started). One chain per run: a second start is refused.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene_event.h"
#include "frame/application_management/environment_settings.h"
#include "frame/application_management/startup_interfaces.h"

namespace BrasswickStudios::ApplicationManagement {

// A static event of parameterless callbacks, subscribed by id.
class InitializeEvent {
 public:
  int Subscribe(std::function<void()> callback);
  void Unsubscribe(int id);
  // The subscribers of this moment, in subscription order.
  std::vector<std::function<void()>> Snapshot() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, std::function<void()>>> subscribers_;
  int nextId_ = 1;
};

using StartupSteps = std::vector<engine::Ref<engine::Component>>;
using InitializeCallbacks = std::vector<std::function<void()>>;

class ApplicationStartingManager;

// The scene-configured event list of the manager that started a chain, invoked at its
// end if that manager still exists.
struct DefaultInitializeEvents {
  engine::Ref<ApplicationStartingManager> owner;
  void Invoke() const;
};

class ApplicationStartingManager : public engine::Behaviour {
 public:
  bool initializeOnStart = true;
  engine::SceneEvent defaultOnInitializeEvents;

  static inline InitializeEvent OnInitializeEvents;

  // The first manager created; none once its object is destroyed.
  static ApplicationStartingManager* instance() { return instance_.get(); }
  static void Initialize();

  void Awake() override;
  void Start() override;

  // Tests only: a new run may start a chain again.
  static void ResetForTests();

 private:
  friend class ApplicationStartingManagerCore;
  static inline engine::Ref<ApplicationStartingManager> instance_;
  enum class ChainState { Idle, Running, Finished };
  static inline ChainState chain_ = ChainState::Idle;
};

class ApplicationStartingManagerCore {
 public:
  static void Initialize(const std::shared_ptr<EnvironmentSettingsData>& currentEnvironmentData,
                         std::shared_ptr<DefaultInitializeEvents> defaultOnInitializeEvents,
                         std::shared_ptr<InitializeCallbacks> onInitializeEvents);
  static void ExecuteNextStartupAction(
      std::shared_ptr<StartupSteps> applicationStartupElements, size_t index,
      std::shared_ptr<DefaultInitializeEvents> defaultOnInitializeEvents,
      std::shared_ptr<InitializeCallbacks> onInitializeEvents);
  static void EndInitialization(std::shared_ptr<DefaultInitializeEvents> defaultOnInitializeEvents,
                                std::shared_ptr<InitializeCallbacks> onInitializeEvents);
};

// Base of every canvas a start-up step shows; Hide runs the close callback and, when
// destroyOnHide is set, destroys the canvas's object.
class ApplicationStartingCanvas : public engine::Behaviour {
 public:
  bool destroyOnHide = true;
  std::function<void()> closeEvents;

  virtual void Show(std::function<void()> onCloseEvent);
  virtual void Hide();
};

}  // namespace BrasswickStudios::ApplicationManagement
