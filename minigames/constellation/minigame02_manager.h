// Minigame02Manager: the constellation game's host. Names the 40 constellation packages
// and counts the constellations played: from a third of them on it arms the end popup,
// and after the last it unloads the game.
#pragma once

#include <string>
#include <vector>

#include "minigames/host/minigame_manager.h"

class Minigame02Manager : public MinigameManager {
 public:
  static constexpr int kConstellationCount = 40;
  std::vector<std::string> constellationNames;
  int constellationPlayedCount = 0;

 protected:
  void SetupMinigame(engine::SceneObject& minigameObject, bool showTutorial) override;

 private:
  void ConstellationPlayed();
};
