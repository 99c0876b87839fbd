/*
 * Runs the start-up steps of the current environment as a chain of callbacks. The manager collects
 * the two listener lists and guards against a second start; the core class filters the steps, runs
 * them by index and fires the listeners at the end. Control returns to the chain only when a step
 * calls the callback it was given, so a step may wait for the user as long as it likes. A canvas
 * does so by keeping the callback until Hide.
 */
#include "frame/application_management/application_starting_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "frame/application_management/application_manager.h"

namespace BrasswickStudios::ApplicationManagement {

void DefaultInitializeEvents::Invoke() const {
  if (ApplicationStartingManager* manager = owner.get())
    manager->defaultOnInitializeEvents.Invoke();
}

void ApplicationStartingManager::Initialize() {
  std::shared_ptr<DefaultInitializeEvents> events1;
  // Without a manager in the scene events1 stays null; EndInitialization tests for that and still
  // fires the code subscribers.
  if (ApplicationStartingManager* manager = instance())
    events1 = std::make_shared<DefaultInitializeEvents>(DefaultInitializeEvents{manager});
  EnvironmentSettings* env = ApplicationManager::CurrentEnvironment();
  std::shared_ptr<EnvironmentSettingsData> data = env ? env->GetData() : nullptr;
  // A snapshot: later subscribers are not fired by this chain.
  auto events2 = std::make_shared<InitializeCallbacks>(OnInitializeEvents);
  // The state changes only when there is data. A call without an environment leaves it Idle, logs
  // an error in the core, and a later call can still start the chain.
  if (data) {
    // Running the chain twice would show the consent screens and load the next scene twice.
    if (chain_ != ChainState::Idle) {
      engine::Log::Error(
          "Impossible to start the application initialization: it has already been started");
      return;
    }
    chain_ = ChainState::Running;
  }
  ApplicationStartingManagerCore::Initialize(data, std::move(events1), std::move(events2));
}

void ApplicationStartingManager::Awake() {
  // The first manager keeps the place; a later one destroys its whole scene object, not just this
  // component.
  if (instance_) {
    engine::Destroy(&sceneObject());
    return;
  }
  instance_ = this;
}

void ApplicationStartingManager::Start() {
  // A duplicate manager fails the first test, so it cannot start the chain even if its Start still
  // runs.
  if (instance_.get() == this && initializeOnStart) Initialize();
}

void ApplicationStartingManager::ResetForTests() {
  instance_.Reset();
  chain_ = ChainState::Idle;
  OnInitializeEvents.RemoveAll();
}

void ApplicationStartingManagerCore::Initialize(
    const std::shared_ptr<EnvironmentSettingsData>& data,
    std::shared_ptr<DefaultInitializeEvents> defaultOnInitializeEvents,
    std::shared_ptr<InitializeCallbacks> onInitializeEvents) {
  if (!data) {
    engine::Log::Error(
        "Application cannot be initialized from Application Starting Manager: current environment "
        "is null. Select one environment from the list inside the Application Manager settings");
    return;
  }
  engine::Log::Info("Starting application initialization");
  auto steps = std::make_shared<StartupSteps>();
  // Keeps the list's order but drops empty references and records that are not start-up steps. For
  // example, a step, an empty entry and another step give two steps, with indices 0 and 1.
  for (auto& record : data->ApplicationStartupOrderedList)
    if (record && dynamic_cast<IApplicationStartup*>(record.get())) steps->push_back(record);
  if (!steps->empty())
    ExecuteNextStartupAction(steps, 0, std::move(defaultOnInitializeEvents),
                             std::move(onInitializeEvents));
  else
    EndInitialization(std::move(defaultOnInitializeEvents), std::move(onInitializeEvents));
}

void ApplicationStartingManagerCore::ExecuteNextStartupAction(
    std::shared_ptr<StartupSteps> steps, size_t index,
    std::shared_ptr<DefaultInitializeEvents> defaultOnInitializeEvents,
    std::shared_ptr<InitializeCallbacks> onInitializeEvents) {
  std::function<void()> callback;
  // With two steps, index 0 gives 1 < 2 and the callback starts step 1; index 1 gives 2 < 2, which
  // is false, so its callback ends the chain. The lambdas hold shared pointers, which keep the
  // list and the listeners alive while a step waits.
  if (index + 1 < steps->size()) {
    callback = [steps, index, defaultOnInitializeEvents, onInitializeEvents] {
      ExecuteNextStartupAction(steps, index + 1, defaultOnInitializeEvents, onInitializeEvents);
    };
  } else {
    callback = [defaultOnInitializeEvents, onInitializeEvents] {
      EndInitialization(defaultOnInitializeEvents, onInitializeEvents);
    };
  }
  // Cast again at the moment of use, since steps can wait on the user in between and a reference
  // may have emptied; such a step is passed over and the chain goes on.
  auto* step = dynamic_cast<IApplicationStartup*>((*steps)[index].get());
  if (step)
    step->ExecuteStartupAction(std::move(callback));
  else
    callback();
}

void ApplicationStartingManagerCore::EndInitialization(
    std::shared_ptr<DefaultInitializeEvents> defaultOnInitializeEvents,
    std::shared_ptr<InitializeCallbacks> onInitializeEvents) {
  ApplicationStartingManager::chain_ = ApplicationStartingManager::ChainState::Finished;
  if (defaultOnInitializeEvents) defaultOnInitializeEvents->Invoke();
  if (onInitializeEvents) onInitializeEvents->Invoke();
}

void ApplicationStartingCanvas::Show(std::function<void()> onCloseEvent) {
  closeEvents = std::move(onCloseEvent);
}

void ApplicationStartingCanvas::Hide() {
  // The callback comes before the destruction, so the next step may already have run, or shown its
  // own canvas, while this object still exists.
  if (closeEvents) closeEvents();
  if (destroyOnHide) engine::Destroy(&sceneObject());
}

}  // namespace BrasswickStudios::ApplicationManagement
