/*
 * Enters the managers of scenes 07 to 15 in the caller's registry, each under its class name and
 * with SceneManagerBase as its base. Managers that take settings chain Field calls, which bind a
 * string to a member pointer, so a new setting needs both the member and an entry here. The
 * managers of scenes 01 to 06 go through RegisterEpisode01Types instead.
 */
#include "episodes/episode01/register_scenes_07_15.h"

#include "engine/core/type_registry.h"
#include "episodes/episode01/scene07_manager.h"
#include "episodes/episode01/scene08_manager.h"
#include "episodes/episode01/scene09_manager.h"
#include "episodes/episode01/scene10_manager.h"
#include "episodes/episode01/scene11_manager.h"
#include "episodes/episode01/scene12_manager.h"
#include "episodes/episode01/scene13_manager.h"
#include "episodes/episode01/scene14_manager.h"
#include "episodes/episode01/scene15_manager.h"

void RegisterEpisode01Scenes07To15(engine::TypeRegistry& registry) {
  registry.Component<Scene07_Manager, SceneManagerBase>("Scene07_Manager");
  registry.Component<Scene08_Manager, SceneManagerBase>("Scene08_Manager")
      .Field("p1", &Scene08_Manager::p1)
      .Field("p2", &Scene08_Manager::p2)
      .Field("p3", &Scene08_Manager::p3)
      .Field("p4", &Scene08_Manager::p4);
  // Scene 09 and scene 10 both register a happyEnding. The value belongs to the manager object it
  // is set on, so setting it for one scene leaves the other unchanged.
  registry.Component<Scene09_Manager, SceneManagerBase>("Scene09_Manager")
      .Field("happyEnding", &Scene09_Manager::happyEnding);
  registry.Component<Scene10_Manager, SceneManagerBase>("Scene10_Manager")
      .Field("happyEnding", &Scene10_Manager::happyEnding);
  registry.Component<Scene11_Manager, SceneManagerBase>("Scene11_Manager")
      .Field("p1", &Scene11_Manager::p1)
      .Field("p2", &Scene11_Manager::p2)
      .Field("p3", &Scene11_Manager::p3);
  registry.Component<Scene12_Manager, SceneManagerBase>("Scene12_Manager")
      .Field("p1", &Scene12_Manager::p1)
      .Field("p2", &Scene12_Manager::p2);
  registry.Component<Scene13_Manager, SceneManagerBase>("Scene13_Manager")
      .Field("p1", &Scene13_Manager::p1)
      .Field("p2", &Scene13_Manager::p2);
  registry.Component<Scene14_Manager, SceneManagerBase>("Scene14_Manager");
  registry.Component<Scene15_Manager, SceneManagerBase>("Scene15_Manager")
      .Field("p1", &Scene15_Manager::p1)
      .Field("p2", &Scene15_Manager::p2);
}
