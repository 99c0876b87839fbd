/*
 * Tells the type registry about the minigames' components: each gets a name, a base type and the
 * members that can be reached by name. The colour, constellation and galaxy games and the shared
 * host are registered here directly, while the snow ambience, scooter, snowball and forest types
 * come from their own functions, called at the end with the same registry. The strings are lookup
 * keys, independent of the C++ identifiers, so renaming a member does not rename its key.
 */
#include "minigames/register_minigame_types.h"

#include "engine/anim/animator.h"
#include "engine/core/type_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/colour/color_minigame.h"
#include "minigames/colour/color_mix_help_button_handler.h"
#include "minigames/colour/minigame01_manager.h"
#include "minigames/constellation/constellation.h"
#include "minigames/constellation/minigame02_manager.h"
#include "minigames/constellation/stars_minigame.h"
#include "minigames/forest/register_forest_types.h"
#include "minigames/galaxy/galaxy_minigame.h"
#include "minigames/host/minigame_end_tutorial_popup.h"
#include "minigames/host/minigame_manager.h"
#include "minigames/scooter/register_scooter_types.h"
#include "minigames/slides/tutorial.h"
#include "minigames/snowball/ambience/register_ambience_types.h"
#include "minigames/snowball/register_snowball_types.h"
#include "toolkit/sprites/sprite_database_component.h"
#include "toolkit/video/video_clip_state_machine.h"
#include "toolkit/widgets/ui_layer.h"

void RegisterMinigameTypes(engine::TypeRegistry& registry) {
  // The second template argument names the base type. Type checks by name, such as the IsA call in
  // the scooter ride, depend on this chain being right.
  registry.Component<MinigameManager, BaseSceneManager>("MinigameManager")
      .Field("minigameTemplate", &MinigameManager::minigameTemplate)
      .Field("endTutorialPopup", &MinigameManager::endTutorialPopup);
  // Lists no fields although the popup has two public button references: it finds both itself, by
  // the names "Ok" and "Cancel", when it starts.
  registry.Component<MinigameEndTutorialPopup, UIWindow>("MinigameEndTutorialPopup");

  // Adds no fields of its own and names MinigameManager as its base, so the template and popup
  // fields are declared once, on the host type.
  registry.Component<Minigame01Manager, MinigameManager>("Minigame01Manager");
  registry.Component<ColorMinigame, engine::Behaviour>("ColorMinigame")
      .Field("gameObj", &ColorMinigame::gameObj)
      .Field("happyEnding", &ColorMinigame::happyEnding)
      .Field("colorMixHelper", &ColorMinigame::colorMixHelper)
      .Field("missTapTemplate", &ColorMinigame::missTapTemplate);
  // Its base is UIButtonHandlerBase and not Behaviour directly, unlike most of the types here.
  registry.Component<ColorMixHelpButtonHandler, UIButtonHandlerBase>("ColorMixHelpButtonHandler")
      .Field("layerToDisable", &ColorMixHelpButtonHandler::layerToDisable)
      .Field("helpPopup", &ColorMixHelpButtonHandler::helpPopup);

  // Registered without fields, so that the type is known by name even though nothing in it is set
  // from outside.
  registry.Component<Tutorial, engine::Behaviour>("Tutorial");
  // The target is given as three separate keys, one for each axis, not as one vector.
  registry.Component<CubesMoves, engine::Behaviour>("CubesMoves")
      .Field("Objectmoves", &CubesMoves::Objectmoves)
      .Field("speed", &CubesMoves::speed)
      .Field("toX", &CubesMoves::toX)
      .Field("toY", &CubesMoves::toY)
      .Field("toZ", &CubesMoves::toZ);
  registry.Component<RotatingScript, engine::Behaviour>("RotatingScript")
      .Field("rotateLeft", &RotatingScript::rotateLeft);

  // Follows the same pattern as Minigame01Manager: a concrete host with its own name and no extra
  // fields.
  registry.Component<Minigame02Manager, MinigameManager>("Minigame02Manager");
  // The key and the member name are the same for each of these fields. When a member is added to
  // StarsMinigame it stays unknown to the registry until it gets a line here.
  registry.Component<StarsMinigame, engine::Behaviour>("StarsMinigame")
      .Field("movieRenderer", &StarsMinigame::movieRenderer)
      .Field("gameButtonsAnimator", &StarsMinigame::gameButtonsAnimator)
      .Field("changeConstellationAnimator", &StarsMinigame::changeConstellationAnimator)
      .Field("bgSprites", &StarsMinigame::bgSprites)
      .Field("background", &StarsMinigame::background)
      .Field("currentStarImage", &StarsMinigame::currentStarImage)
      .Field("name", &StarsMinigame::name)
      .Field("movieStateMachine", &StarsMinigame::movieStateMachine)
      .Field("radar", &StarsMinigame::radar)
      .Field("starSprites", &StarsMinigame::starSprites)
      .Field("tapOkSound", &StarsMinigame::tapOkSound)
      .Field("tapWrongSound", &StarsMinigame::tapWrongSound)
      .Field("radarAppearSound", &StarsMinigame::radarAppearSound)
      .Field("happySound", &StarsMinigame::happySound)
      .Field("wrongTapIndicator", &StarsMinigame::wrongTapIndicator)
      .Field("changeConstellationBtn", &StarsMinigame::changeConstellationBtn)
      .Field("replayButton", &StarsMinigame::replayButton)
      .Field("skipVideoBtn", &StarsMinigame::skipVideoBtn)
      .Field("tutorialHandTemplate", &StarsMinigame::tutorialHandTemplate);
  // Includes the state flag isActivated, so a star's starting state can be given from outside as
  // well as changed in play.
  registry.Component<Star, engine::Behaviour>("Star")
      .Field("isActivated", &Star::isActivated)
      .Field("isPlaceholder", &Star::isPlaceholder)
      .Field("connectedStars", &Star::connectedStars);
  registry.Component<Constellation, engine::Behaviour>("Constellation")
      .Field("constellationName", &Constellation::constellationName)
      .Field("connectionTemplate", &Constellation::connectionTemplate)
      .Field("fullImage", &Constellation::fullImage);
  // The key "template" differs from its member because template is a reserved word in C++ and
  // cannot name a member. Keep the key when touching templateObject.
  registry.Component<ConstellationGenerator, engine::Behaviour>("ConstellationGenerator")
      .Field("template", &ConstellationGenerator::templateObject)
      .Field("images", &ConstellationGenerator::images)
      .Field("skipExisting", &ConstellationGenerator::skipExisting)
      .Field("generate", &ConstellationGenerator::generate);
  registry.Component<ConstellationConfigCheck, engine::Behaviour>("ConstellationConfigCheck")
      .Field("performCheck", &ConstellationConfigCheck::performCheck);

  // Besides its fields this type registers a method, so StartTutorial can be found and invoked by
  // name, in the way the scooter ride looks up LoadNextScene. The private state of the game, such
  // as the current constellation and the drag, is left out.
  registry.Component<GalaxyMinigame, engine::Behaviour>("GalaxyMinigame")
      .Field("starTemplates", &GalaxyMinigame::starTemplates)
      .Field("linkTemplate", &GalaxyMinigame::linkTemplate)
      .Field("touchDecalTemplate", &GalaxyMinigame::touchDecalTemplate)
      .Field("mainDatabase", &GalaxyMinigame::mainDatabase)
      .Field("tutorial", &GalaxyMinigame::tutorial)
      .Field("colorMixHelper", &GalaxyMinigame::colorMixHelper)
      .Method("StartTutorial", &GalaxyMinigame::StartTutorial);
  // Has a method but no fields: the registry is only needed here to reach OnAnimationEnded by
  // name.
  registry.Component<DecalBehaviour, engine::Behaviour>("DecalBehaviour")
      .Method("OnAnimationEnded", &DecalBehaviour::OnAnimationEnded);
  // A new component of one of these four groups belongs in that group's own function, which keeps
  // this list from growing with it.
  RegisterSnowAmbienceTypes(registry);
  RegisterScooterTypes(registry);
  RegisterSnowballTypes(registry);
  RegisterForestTypes(registry);
}
