// Minigame04Manager: the forest game's host. Hands the game its next button, tutorial
// popup and loading leaves, and counts completed levels: the sixth opens the next-episode
// popup and unloads the game.
#pragma once

#include "minigames/host/minigame_manager.h"

class Minigame04Manager : public MinigameManager {
 public:
  static constexpr int kLevelsPerVisit = 6;
  int levelPlayedCount = 0;

 protected:
  void SetupMinigame(engine::SceneObject& minigameObject, bool showTutorial) override;
};
