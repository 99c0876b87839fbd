#include "minigames/register_minigame_types.h"

#include "engine/core/type_registry.h"
#include "minigames/colour/color_minigame.h"
#include "minigames/colour/color_mix_help_button_handler.h"
#include "minigames/colour/minigame01_manager.h"
#include "minigames/host/minigame_end_tutorial_popup.h"
#include "minigames/host/minigame_manager.h"
#include "minigames/slides/tutorial.h"

void RegisterMinigameTypes(engine::TypeRegistry& registry) {
  registry.Component<MinigameManager, BaseSceneManager>("MinigameManager")
      .Field("minigameTemplate", &MinigameManager::minigameTemplate)
      .Field("endTutorialPopup", &MinigameManager::endTutorialPopup);
  registry.Component<MinigameEndTutorialPopup, UIWindow>("MinigameEndTutorialPopup");

  registry.Component<Minigame01Manager, MinigameManager>("Minigame01Manager");
  registry.Component<ColorMinigame, engine::Behaviour>("ColorMinigame")
      .Field("gameObj", &ColorMinigame::gameObj)
      .Field("happyEnding", &ColorMinigame::happyEnding)
      .Field("colorMixHelper", &ColorMinigame::colorMixHelper)
      .Field("missTapTemplate", &ColorMinigame::missTapTemplate);
  registry.Component<ColorMixHelpButtonHandler, UIButtonHandlerBase>("ColorMixHelpButtonHandler")
      .Field("layerToDisable", &ColorMixHelpButtonHandler::layerToDisable)
      .Field("helpPopup", &ColorMixHelpButtonHandler::helpPopup);

  registry.Component<Tutorial, engine::Behaviour>("Tutorial");
  registry.Component<CubesMoves, engine::Behaviour>("CubesMoves")
      .Field("Objectmoves", &CubesMoves::Objectmoves)
      .Field("speed", &CubesMoves::speed)
      .Field("toX", &CubesMoves::toX)
      .Field("toY", &CubesMoves::toY)
      .Field("toZ", &CubesMoves::toZ);
  registry.Component<RotatingScript, engine::Behaviour>("RotatingScript")
      .Field("rotateLeft", &RotatingScript::rotateLeft);
}
