// Minigame01Manager: the colour game's host. Counts the cards the game shows: from the
// tenth on it arms the end popup, and after the whole table it unloads the game.
#pragma once

#include "minigames/host/minigame_manager.h"

class Minigame01Manager : public MinigameManager {
 public:
  int cardsPlayedCount = 0;

 protected:
  void SetupMinigame(engine::SceneObject& minigameObject, bool showTutorial) override;

 private:
  void CardPlayed(int cardsCount);
};
