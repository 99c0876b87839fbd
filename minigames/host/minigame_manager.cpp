/*
 * Swaps the game object of a minigame tile while falling leaves cover the change, and turns a
 * missing or failed template into an error message and a return to the home screen. LoadScene is a
 * coroutine that hides the buttons, waits, removes the old game, creates the new one and hands it
 * to SetupMinigame. Both failure paths go through LoadFailed, which waits for the error panel to
 * close before it unloads.
 */
#include "minigames/host/minigame_manager.h"

#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/stage.h"
#include "engine/ui/button.h"
#include "frame/audio/audio_manager.h"
#include "frame/error_panel/error_panel_manager.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"

namespace {
constexpr float kLeavesSeconds = 1.5f;
constexpr float kSettleSeconds = 1.0f;

void ShowError(const std::string& key) {
  if (HostLinks::showErrorPanel)
    HostLinks::showErrorPanel(key);
  else if (ErrorPanelManager* panel = ErrorPanelManager::Instance())
    panel->ShowErrorPanel(key);
}

// Asks the same source that ShowError used, hook first. With neither hook nor panel it returns
// false, so the wait in LoadFailed ends instead of hanging.
bool ErrorOpen() {
  if (HostLinks::isErrorPanelOpen) return HostLinks::isErrorPanelOpen();
  ErrorPanelManager* panel = ErrorPanelManager::Instance();
  return panel && panel->IsOpened();
}
}  // namespace

void MinigameManager::PlayAgainWithoutTutorial() {
  if (MinigameManager* host = engine::FindObjectOfType<MinigameManager>()) {
    engine::Log::Info("Found minigame manager! GO TO NEXT SCENE!");
    host->PlayOnClick(false);
  } else {
    engine::Log::Info("FAKE GO TO NEXT SCENE!");
  }
}

engine::Routine MinigameManager::LoadScene(int sceneIndex, bool showTutorial) {
  isLoading = true;
  if (engine::ui::Button* next = nextBtn.get()) SetShown(&next->sceneObject(), false);
  if (engine::ui::Button* prev = prevBtn.get()) SetShown(&prev->sceneObject(), false);
  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) {
    SetShown(&leaves->sceneObject(), true);
    leaves->StartSpawning(false);
  }
  // Lets the leaves build up before the layers switch beneath them.
  co_await engine::Seconds(kLeavesSeconds);
  SetShown(background.get(), false);
  SetShown(menuButtonsLayer.get(), false);
  SetShown(inGameButtonsLayer.get(), true);
  if (engine::SceneObject* previous = currentSceneGameObject.get())
    engine::DestroyImmediate(previous);
  // Cleared even when nothing was destroyed, so a failed load leaves no reference to the old game.
  currentSceneGameObject.Reset();
  currentBundleSceneIndex = sceneIndex;
  if (!minigameTemplate) {
    co_await LoadFailed();
    co_return;
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->EnableMenuMusic(false);
  engine::SceneObject* game = engine::Instantiate(minigameTemplate);
  if (!game) {
    engine::Log::Error("The minigame template could not be instantiated.", this);
    co_await LoadFailed();
    co_return;
  }
  currentSceneGameObject = game;
  // Runs before the next wait, so the game has its tutorial setting before this routine gives up
  // control.
  SetupMinigame(*game, showTutorial);
  co_await engine::Seconds(kSettleSeconds);
  // The reference is fetched again because the widget may have gone during the waits.
  if (LoadingLeavesBehaviourUI* leaves = loadingLeaves.get()) leaves->StopSpawning();
  isLoading = false;
}

engine::Routine MinigameManager::LoadFailed() {
  ShowError("ErrorMessage");
  co_await engine::While([] { return ErrorOpen(); });
  SetShown(background.get(), true);
  isLoading = false;
  co_await UnloadScene(std::nullopt);
  engine::SceneManager::LoadScene("HomeScreen");
  isLoading = false;
}
