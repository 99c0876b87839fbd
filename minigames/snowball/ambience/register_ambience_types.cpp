/*
 * Describes the snowy scenes' behaviours to the type registry, pairing each class and its listed
 * members with a string name. Each Component call opens one type and the Field calls chained to it
 * add that type's members, so a field must stay in its own chain. The strings are separate from
 * the C++ identifiers: renaming a member does not change the name it is registered under.
 */
#include "minigames/snowball/ambience/register_ambience_types.h"

#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "minigames/snowball/ambience/snow_ambience.h"

void RegisterSnowAmbienceTypes(engine::TypeRegistry& registry) {
  registry.Component<randomSnow, engine::Behaviour>("randomSnow")
      .Field("spawnTemplate", &randomSnow::spawnTemplate)
      .Field("sortLayer", &randomSnow::sortLayer)
      .Field("minX", &randomSnow::minX)
      .Field("maxX", &randomSnow::maxX)
      .Field("minSpawnInterval", &randomSnow::minSpawnInterval)
      .Field("maxSpawnInterval", &randomSnow::maxSpawnInterval)
      .Field("cristallotmp", &randomSnow::cristallotmp);
  registry.Component<randomElement, engine::Behaviour>("randomElement")
      .Field("cristallo", &randomElement::cristallo)
      .Field("audiosourceChild", &randomElement::audiosourceChild)
      .Field("audioLaugh", &randomElement::audioLaugh)
      .Field("cristallotmp", &randomElement::cristallotmp);
  // splashInstantiate is overwritten at each contact that makes a splash, so a value set
  // beforehand lasts until the first one.
  registry.Component<splashNeve, engine::Behaviour>("splashNeve")
      .Field("splash", &splashNeve::splash)
      .Field("splashInstantiate", &splashNeve::splashInstantiate)
      .Field("parentObj", &splashNeve::parentObj);
  // No fields to list: its limit is a compile-time constant.
  registry.Component<pulizia, engine::Behaviour>("pulizia");
  registry.Component<rotationSnow, engine::Behaviour>("rotationSnow");
  registry.Component<SCS, engine::Behaviour>("SCS")
      .Field("Player", &SCS::Player)
      .Field("CloudsSpeed", &SCS::CloudsSpeed)
      .Field("height", &SCS::height)
      .Field("heightDamping", &SCS::heightDamping);
  registry.Component<followAnchor, engine::Behaviour>("followAnchor")
      .Field("Anchor", &followAnchor::Anchor)
      .Field("speed", &followAnchor::speed);
  registry.Component<IfGyroPresent, engine::Behaviour>("IfGyroPresent")
      .Field("detectgyro", &IfGyroPresent::detectgyro)
      .Field("acceGyroOff", &IfGyroPresent::acceGyroOff);
  // Its angles and finger id are private working state, so none of them is registered.
  registry.Component<AcceleroGyro, engine::Behaviour>("AcceleroGyro");
}
