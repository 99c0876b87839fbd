/*
 * Acts on a tap; an empty scene name or a missing target does nothing.
 */
#include "parental/scene_buttons.h"

#include "engine/core/scene_manager.h"

void LoadSceneButtonHandler::OnButtonClick() {
  if (!sceneName.empty()) engine::SceneManager::LoadScene(sceneName);
}

void ShowObjectButtonHandler::OnButtonClick() {
  if (engine::SceneObject* o = target.get()) o->SetActive(true);
}
