/*
 * Wires the forest game to its host through callbacks, so the game reports progress and asks for
 * the loading leaves without knowing the manager.
 */
#include "minigames/forest/minigame04_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "minigames/forest/find_object_minigame.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"

void Minigame04Manager::SetupMinigame(engine::SceneObject& game, bool showTutorial) {
  shouldShowNextEpisodePopup = false;
  levelPlayedCount = 0;
  auto* forest = game.GetComponent<FindObjectMinigame>();
  if (!forest) {
    engine::Log::Error("The forest game template carries no FindObjectMinigame.", this);
    return;
  }
  forest->SetNextBtn(nextBtn.get());
  forest->tutorial = showTutorial;
  forest->tutorialEndPopup = endTutorialPopup;
  // The callbacks are stored in the game, so they hold a reference and test it on each call
  // instead of relying on this manager still being there.
  engine::Ref<Minigame04Manager> self(this);
  forest->OnLevelPlayed = [self] {
    Minigame04Manager* host = self.get();
    if (!host) return false;
    // The first five calls return false; the sixth raises the popup flag, starts the unloading and
    // returns true.
    if (++host->levelPlayedCount < kLevelsPerVisit) return false;
    host->shouldShowNextEpisodePopup = true;
    host->StartRoutine(host->UnloadScene(std::nullopt));
    return true;
  };
  forest->LoadingLeaves = [self] {
    if (Minigame04Manager* host = self.get())
      if (LoadingLeavesBehaviourUI* leaves = host->loadingLeaves.get())
        leaves->StartSpawning(false);
  };
  forest->UnloadingLeaves = [self] {
    if (Minigame04Manager* host = self.get())
      if (LoadingLeavesBehaviourUI* leaves = host->loadingLeaves.get()) leaves->StopSpawning();
  };
}
