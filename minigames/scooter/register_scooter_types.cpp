/*
 * Registers the two scooter ride components, dragScreen and dragScreenUsu, with the members that
 * can be set by name. They share many keys, but each type has its own list, so a field added to
 * both classes needs a line in both.
 */
#include "minigames/scooter/register_scooter_types.h"

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "minigames/scooter/scooter_ride.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

void RegisterScooterTypes(engine::TypeRegistry& registry) {
  // Some of these are running state as well as settings. Start overwrites lastTimeMoved, so a
  // value given for it beforehand has no effect, while endReached set to true stops Update from
  // its first frame.
  registry.Component<dragScreen, engine::Behaviour>("dragScreen")
      .Field("layers", &dragScreen::layers)
      .Field("wheel", &dragScreen::wheel)
      .Field("speed", &dragScreen::speed)
      .Field("distanceScooter", &dragScreen::distanceScooter)
      .Field("snowBall", &dragScreen::snowBall)
      .Field("minDragX", &dragScreen::minDragX)
      .Field("maxDragX", &dragScreen::maxDragX)
      .Field("motoretta", &dragScreen::motoretta)
      .Field("tronco", &dragScreen::tronco)
      .Field("panelObj", &dragScreen::panelObj)
      .Field("dragSpeed", &dragScreen::dragSpeed)
      .Field("currentSpeed", &dragScreen::currentSpeed)
      .Field("direction", &dragScreen::direction)
      .Field("endReached", &dragScreen::endReached)
      .Field("rotationSpeed", &dragScreen::rotationSpeed)
      .Field("lastTimeMoved", &dragScreen::lastTimeMoved);
  // The panel flag arms the removal of panelObj: it must be true at the start for the first clear
  // drag to fade the panel out. valueForce is replaced as soon as a finger moves sideways.
  registry.Component<dragScreenUsu, engine::Behaviour>("dragScreenUsu")
      .Field("layers", &dragScreenUsu::layers)
      .Field("wheel", &dragScreenUsu::wheel)
      .Field("snowBall", &dragScreenUsu::snowBall)
      .Field("dragSpeed", &dragScreenUsu::dragSpeed)
      .Field("minDragX", &dragScreenUsu::minDragX)
      .Field("maxDragX", &dragScreenUsu::maxDragX)
      .Field("speed", &dragScreenUsu::speed)
      .Field("distanceScooter", &dragScreenUsu::distanceScooter)
      .Field("valueForce", &dragScreenUsu::valueForce)
      .Field("motoretta", &dragScreenUsu::motoretta)
      .Field("tronco", &dragScreenUsu::tronco)
      .Field("panelObj", &dragScreenUsu::panelObj)
      .Field("endReached", &dragScreenUsu::endReached)
      .Field("panel", &dragScreenUsu::panel)
      .Field("rotationSpeed", &dragScreenUsu::rotationSpeed);
}
