/*
 * Finds or builds the error popup and opens it on request. Start and ShowErrorPanel share one
 * set-up, and setUp_ makes a repeated call return at once while the window is still there. The
 * opened state is set by the request and cleared by the callback handed to the window.
 */
#include "frame/error_panel/error_panel_manager.h"

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"

void ErrorPanelManager::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  if (engine::SceneObject* existing = engine::SceneObject::Find(kTemplateName)) {
    errorPanelWindow = existing->GetComponentInChildren<ErrorPanelLogic>(true);
    return;
  }
  auto prefab = engine::Resources::Load<engine::Template>(kTemplateName);
  if (!prefab) {
    engine::Log::Error(std::string("ErrorPanelManager could not load the template ") +
                       kTemplateName);
    return;
  }
  engine::SceneObject* instance = engine::Instantiate(prefab);
  if (!instance) return;
  instance->name = kTemplateName;
  errorPanelWindow = instance->GetComponentInChildren<ErrorPanelLogic>(true);
  if (ErrorPanelLogic* window = errorPanelWindow.get()) window->sceneObject().SetActive(false);
  engine::DontDestroyOnLoad(instance);
}

void ErrorPanelManager::ShowErrorPanel(const std::string& key) {
  // A popup lent by a scene goes with that scene: build the persistent one then.
  if (!errorPanelWindow) setUp_ = false;
  SetUp();
  ErrorPanelLogic* window = errorPanelWindow.get();
  if (!window) {
    engine::Log::Error("ErrorPanelManager.ShowErrorPanel has no error panel window");
    return;
  }
  // Set before the opening, so a callback that ran inside OpenPanel would still leave the flag
  // false.
  isOpened_ = true;
  // Holds a Ref instead of a bare pointer, because the manager may be gone when the window closes.
  window->OpenPanel(key, [self = engine::Ref<ErrorPanelManager>(this)](bool) {
    if (ErrorPanelManager* manager = self.get()) manager->isOpened_ = false;
  });
}
