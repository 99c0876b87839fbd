// The start-up chain: the current environment's start-up steps run one at a time, each
// handed a callback that starts the next; after the last, the initialisation events fire
// (the scene-configured list first, then the code subscribers of the moment the chain
// started). One chain per run: a second start is refused.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/scene_event.h"
#include "frame/application_management/environment_settings.h"
#include "frame/application_management/startup_interfaces.h"

namespace BrasswickStudios::ApplicationManagement {

using StartupSteps = std::vector<engine::Ref<engine::Component>>;
// The code subscribers of the moment a chain started (a copy of OnInitializeEvents).
using InitializeCallbacks = engine::Event<>;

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

  // Code subscribers of the end of the chain; the chain calls those of the moment it started.
  static inline engine::Event<> OnInitializeEvents{"an initialisation listener"};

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
