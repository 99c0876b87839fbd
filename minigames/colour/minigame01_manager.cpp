/*
 * Wires the colour game to its host: SetupMinigame hands over the tutorial flag, the popup and a
 * callback, and CardPlayed turns each callback into a count that arms the end popup or unloads the
 * game.
 */
#include "minigames/colour/minigame01_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "minigames/colour/color_minigame.h"
#include "minigames/host/minigame_end_tutorial_popup.h"

namespace {
constexpr int kCardsBeforeEndPopup = 9;
}

void Minigame01Manager::SetupMinigame(engine::SceneObject& game, bool showTutorial) {
  cardsPlayedCount = 0;
  shouldShowNextEpisodePopup = false;
  auto* colour = game.GetComponent<ColorMinigame>();
  if (!colour) {
    engine::Log::Error("The colour game template carries no ColorMinigame.", this);
    return;
  }
  colour->tutorial = showTutorial;
  colour->tutorialEndPopup = endTutorialPopup;
  engine::Ref<Minigame01Manager> self(this);
  engine::Ref<ColorMinigame> gameRef(colour);
  colour->OnCardCompleted = [self, gameRef] {
    Minigame01Manager* host = self.get();
    ColorMinigame* g = gameRef.get();
    // With the game gone the table size is passed as 0, so CardPlayed unloads on that very call.
    if (host) host->CardPlayed(g ? g->CardsCount() : 0);
  };
}

void Minigame01Manager::CardPlayed(int cardsCount) {
  ++cardsPlayedCount;
  if (cardsPlayedCount > kCardsBeforeEndPopup) shouldShowNextEpisodePopup = true;
  if (cardsPlayedCount > cardsCount) StartRoutine(UnloadScene(std::nullopt));
}
