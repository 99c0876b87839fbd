/*
 * Hands the constellation game its package names, tutorial flag, button, popup and callback, then
 * counts the callbacks to arm the end popup and finally unload the game.
 */
#include "minigames/constellation/minigame02_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "minigames/constellation/stars_minigame.h"

void Minigame02Manager::SetupMinigame(engine::SceneObject& game, bool showTutorial) {
  shouldShowNextEpisodePopup = false;
  constellationPlayedCount = 0;
  // Names already present are kept; otherwise number 7, for example, ends in "Item07".
  if (constellationNames.empty())
    for (int i = 1; i <= kConstellationCount; ++i)
      constellationNames.push_back("Minigame02Package/Minigame02_Item" +
                                   std::string(i < 10 ? "0" : "") + std::to_string(i));
  auto* stars = game.GetComponent<StarsMinigame>();
  if (!stars) {
    engine::Log::Error("The constellation game template carries no StarsMinigame.", this);
    return;
  }
  stars->SetNextBtn(nextBtn.get());
  stars->tutorial = showTutorial;
  stars->constellationsBundleNames = constellationNames;
  stars->tutorialEndPopup = endTutorialPopup;
  engine::Ref<Minigame02Manager> self(this);
  stars->OnConstellationPlayed = [self] {
    if (Minigame02Manager* host = self.get()) host->ConstellationPlayed();
  };
}

void Minigame02Manager::ConstellationPlayed() {
  ++constellationPlayedCount;
  int total = static_cast<int>(constellationNames.size());
  // Integer division: 40 names give 13, so the thirteenth call arms the popup.
  if (constellationPlayedCount >= total / 3) shouldShowNextEpisodePopup = true;
  // The callback comes before a constellation loads, so the last one is still played and the call
  // after it unloads.
  if (constellationPlayedCount > total) StartRoutine(UnloadScene(std::nullopt));
}
