/*
 * Enters the component types of scenes 01 to 06, plus Scene13FadeAlpha, in the type registry the
 * caller passes in. A Component call ties a class and its base to a string, and the Field calls
 * chained after it, up to the semicolon, tie further strings to data members of that class.
 * Behaviours expose their tuning values this way, while working state such as the parallax's
 * recreationDone gets no entry. The managers of scenes 07 to 15 are entered by
 * RegisterEpisode01Scenes07To15, so having both halves takes both calls.
 */
#include "episodes/episode01/register_episode01_types.h"

#include "engine/core/type_registry.h"
#include "episodes/episode01/scene01.h"
#include "episodes/episode01/scene02.h"
#include "episodes/episode01/scene03_04.h"
#include "episodes/episode01/scene05_06.h"
#include "episodes/episode01/scene13_fade_alpha.h"

void RegisterEpisode01Types(engine::TypeRegistry& registry) {
  using engine::Behaviour;
  registry.Component<Scene01_Manager, SceneManagerBase>("Scene01_Manager");
  registry.Component<Scene01KeloTapStretch, Behaviour>("Scene01KeloTapStretch")
      .Field("targetScale", &Scene01KeloTapStretch::targetScale);

  // The strings repeat the member spellings letter for letter, stainsgreencreen included. Renaming
  // a member breaks the member pointer at compile time, but the compiler cannot notice a string
  // that no longer agrees with it.
  registry.Component<Scene02_Manager, SceneManagerBase>("Scene02_Manager")
      .Field("stainsorangescreen", &Scene02_Manager::stainsorangescreen)
      .Field("stainsrosecreen", &Scene02_Manager::stainsrosecreen)
      .Field("stainsgreencreen", &Scene02_Manager::stainsgreencreen);
  registry.Component<Scene02_Old_Manager, SceneManagerBase>("Scene02_Old_Manager")
      .Field("stainsorangescreen", &Scene02_Old_Manager::stainsorangescreen)
      .Field("stainsrosecreen", &Scene02_Old_Manager::stainsrosecreen);
  registry.Component<Scene02StainBehavior, Behaviour>("Scene02StainBehavior")
      .Field("targetScale", &Scene02StainBehavior::targetScale);
  // Entered here although its name points to scene 13, because scene 02 triggers this component on
  // its white_fade object. RegisterEpisode01Scenes07To15 has no entry for it.
  registry.Component<Scene13FadeAlpha, Behaviour>("Scene13FadeAlpha")
      .Field("keepTime", &Scene13FadeAlpha::keepTime)
      .Field("duration", &Scene13FadeAlpha::duration)
      .Field("startAlpha", &Scene13FadeAlpha::startAlpha)
      .Field("desiredAlpha", &Scene13FadeAlpha::desiredAlpha);

  registry.Component<Scene03_Manager, SceneManagerBase>("Scene03_Manager");
  registry.Component<Scene04p1_Manager, SceneManagerBase>("Scene04p1_Manager");
  registry.Component<Scene04p2_Manager, SceneManagerBase>("Scene04p2_Manager");
  // Update compares the object's x with these: below recreateX it makes one copy at startX, below
  // destroyX it removes the object. It subtracts speed once per call, so speed is a distance per
  // frame.
  registry.Component<Scene04p2Parallax, Behaviour>("Scene04p2Parallax")
      .Field("destroyX", &Scene04p2Parallax::destroyX)
      .Field("recreateX", &Scene04p2Parallax::recreateX)
      .Field("startX", &Scene04p2Parallax::startX)
      .Field("speed", &Scene04p2Parallax::speed);

  registry.Component<Scene05_Manager, SceneManagerBase>("Scene05_Manager");
  registry.Component<Scene05FadeGrowth, Behaviour>("Scene05FadeGrowth")
      .Field("keepTime", &Scene05FadeGrowth::keepTime)
      .Field("duration", &Scene05FadeGrowth::duration)
      .Field("startScale", &Scene05FadeGrowth::startScale)
      .Field("desiredScale", &Scene05FadeGrowth::desiredScale);
  registry.Component<Scene05ZibboAndKelo, Behaviour>("Scene05ZibboAndKelo")
      .Field("speed", &Scene05ZibboAndKelo::speed)
      .Field("firstStep", &Scene05ZibboAndKelo::firstStep)
      .Field("secondStep", &Scene05ZibboAndKelo::secondStep)
      .Field("secondStepWaitTime", &Scene05ZibboAndKelo::secondStepWaitTime)
      .Field("secondStepPosition", &Scene05ZibboAndKelo::secondStepPosition);

  registry.Component<Scene06_Manager, SceneManagerBase>("Scene06_Manager");
  registry.Component<Scene06TamselSignFloat, Behaviour>("Scene06TamselSignFloat")
      .Field("amplitude", &Scene06TamselSignFloat::amplitude)
      .Field("duration", &Scene06TamselSignFloat::duration);
  registry.Component<Scene06ZibboAndKeloLiftUp, Behaviour>("Scene06ZibboAndKeloLiftUp")
      .Field("desiredY", &Scene06ZibboAndKeloLiftUp::desiredY)
      .Field("duration", &Scene06ZibboAndKeloLiftUp::duration);
}
