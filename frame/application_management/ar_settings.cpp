/*
 * Shows the advice canvas as a start-up step. Nothing is read or stored, so no earlier run can
 * make it skip the canvas. The callback is handed through to the canvas and runs when that hides,
 * which is what starts the next step.
 */
#include "frame/application_management/ar_settings.h"

#include "frame/application_management/application_starting_manager.h"
#include "frame/application_management/startup_checks.h"

namespace BrasswickStudios::ApplicationManagement {

void ARSettings::ExecuteStartupAction(std::function<void()> callback) {
  engine::Log::Info("Display AR Advise to user");
  ShowARAdviseCanvas(std::move(callback));
}

void ARSettings::ShowARAdviseCanvas(std::function<void()> onCloseEvent) {
  EnvironmentSettings* environment = StartupChecks::Environment("show ARAdviseCanvas");
  if (!environment) return;
  // Looked up through the current environment because the method is static and has no step object
  // of its own to take the prefab from.
  ARSettings* settings = environment->GetCustomSettings<ARSettings>();
  if (!settings) {
    engine::Log::Error(
        "Impossible to show ARAdviseCanvas: current environment does not contain an ARSettings");
    return;
  }
  if (!settings->arAdviseCanvasPrefab) {
    engine::Log::Error(
        "Impossible to show ARAdviseCanvas: ARAdviseCanvasPrefab in the ARSettings is null");
    return;
  }
  // Only the base canvas type is asked for, so a prefab with any class derived from it will do.
  auto* canvas =
      StartupChecks::InstantiateWith<ApplicationStartingCanvas>(settings->arAdviseCanvasPrefab);
  if (!canvas) {
    engine::Log::Error(
        "Impossible to show ARAdviseCanvas: ARAdviseCanvasPrefab does not contain an "
        "ApplicationStartingCanvas component");
    return;
  }
  engine::Log::Info("Show ARAdviseCanvas");
  canvas->Show(std::move(onCloseEvent));
}

}  // namespace BrasswickStudios::ApplicationManagement
