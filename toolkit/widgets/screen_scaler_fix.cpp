/*
 * Applies the height match at start and again through a scene-load listener that lives only while
 * the component is enabled.
 */
#include "toolkit/widgets/screen_scaler_fix.h"

#include "engine/core/scene_manager.h"
#include "engine/ui/canvas_scaler.h"
#include "frame/screen_helper.h"

void ScreenScalerFix::OnEnable() {
  // A handle of 0 means not subscribed, so repeated enables add no second listener.
  if (sceneLoadedListener_) return;
  sceneLoadedListener_ =
      engine::SceneManager::AddSceneLoadedListener([](engine::Scene&) { Apply(); });
}

void ScreenScalerFix::OnDisable() {
  if (!sceneLoadedListener_) return;
  engine::SceneManager::RemoveSceneLoadedListener(sceneLoadedListener_);
  sceneLoadedListener_ = 0;
}

void ScreenScalerFix::Apply() {
  if (!ScreenHelper::Is_19_over_9()) return;
  for (engine::ui::CanvasScaler* scaler : engine::FindObjectsOfType<engine::ui::CanvasScaler>(true))
    scaler->matchWidthOrHeight = 1;
}
