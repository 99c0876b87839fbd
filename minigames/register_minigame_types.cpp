#include "minigames/register_minigame_types.h"

#include "engine/core/type_registry.h"
#include "minigames/host/minigame_end_tutorial_popup.h"
#include "minigames/host/minigame_manager.h"

void RegisterMinigameTypes(engine::TypeRegistry& registry) {
  registry.Component<MinigameManager, BaseSceneManager>("MinigameManager")
      .Field("minigameTemplate", &MinigameManager::minigameTemplate)
      .Field("endTutorialPopup", &MinigameManager::endTutorialPopup);
  registry.Component<MinigameEndTutorialPopup, UIWindow>("MinigameEndTutorialPopup");
}
