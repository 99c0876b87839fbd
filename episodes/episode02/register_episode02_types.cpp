/*
 * Tells the type registry about episode 2's components in one pass over the registry it is given.
 * Each Component call pairs a C++ type and its base with a string name, and the chained Field
 * calls pair a string with a pointer to a public member. Types with no Field calls are registered
 * by name alone. The strings are written out by hand, so renaming a class or member in C++ leaves
 * its registered name as it was.
 */
#include "episodes/episode02/register_episode02_types.h"

#include "engine/core/type_registry.h"
#include "engine/render/sprite.h"
#include "episodes/episode02/cable_connect_manager.h"
#include "episodes/episode02/ep02_scene01_manager.h"
#include "episodes/episode02/ep02_scene02_manager.h"
#include "episodes/episode02/ep02_scene03_manager.h"
#include "episodes/episode02/ep02_scene04_manager.h"
#include "episodes/episode02/ep02_scene05_manager.h"
#include "episodes/episode02/ep02_scene06_manager.h"
#include "episodes/episode02/ep02_scene07_manager.h"
#include "episodes/episode02/ep02_scene08_manager.h"
#include "episodes/episode02/ep02_scene09_manager.h"
#include "frame/audio/audio_item.h"
#include "scene_engine/scene_manager_base.h"

void RegisterEpisode02Types(engine::TypeRegistry& registry) {
  using engine::Behaviour;

  registry.Component<Ep02_Scene01_Manager, SceneManagerBase>("Ep02_Scene01_Manager");
  registry.Component<Ep02_Scene01_Manager_Test, SceneManagerBase>("Ep02_Scene01_Manager_Test");
  // The scene's own member is bound here on top of the base type named in the template arguments;
  // nothing of the base is listed.
  registry.Component<Ep02_Scene02_Manager, SceneManagerBase>("Ep02_Scene02_Manager")
      .Field("rotationHelp", &Ep02_Scene02_Manager::rotationHelp);
  // A helper component, not a scene manager, so its base is Behaviour; the same holds for TestRun,
  // MushRoomBlink and CableConnectManager below.
  registry.Component<YeeOnCollision, Behaviour>("YeeOnCollision");
  registry.Component<Ep02_Scene03_Manager, SceneManagerBase>("Ep02_Scene03_Manager")
      .Field("rotationHelp", &Ep02_Scene03_Manager::rotationHelp)
      .Field("carrello", &Ep02_Scene03_Manager::carrello);
  registry.Component<TestRun, Behaviour>("TestRun")
      .Field("normalSprite", &TestRun::normalSprite)
      .Field("jumpSprite", &TestRun::jumpSprite)
      .Field("runSound", &TestRun::runSound)
      .Field("jumpSound", &TestRun::jumpSound)
      .Field("landingSound", &TestRun::landingSound)
      .Field("vel", &TestRun::vel);
  registry.Component<Ep02_Scene04_Manager, SceneManagerBase>("Ep02_Scene04_Manager");
  registry.Component<Ep02_Scene05_Manager, SceneManagerBase>("Ep02_Scene05_Manager")
      .Field("minigame", &Ep02_Scene05_Manager::minigame);
  registry.Component<Ep02_Scene06_Manager, SceneManagerBase>("Ep02_Scene06_Manager")
      .Field("minigame", &Ep02_Scene06_Manager::minigame);
  registry.Component<Ep02_Scene08_Manager, SceneManagerBase>("Ep02_Scene08_Manager");
  registry.Component<MushRoomBlink, Behaviour>("MushRoomBlink");
  // No Field calls, since the class declares only overrides and no data of its own.
  registry.Component<Ep02_Scene09_Manager, SceneManagerBase>("Ep02_Scene09_Manager");
  registry.Component<CableConnectManager, Behaviour>("CableConnectManager")
      .Field("input", &CableConnectManager::input)
      .Field("output", &CableConnectManager::output)
      .Field("cable", &CableConnectManager::cable)
      .Field("led", &CableConnectManager::led)
      .Field("inputJoint", &CableConnectManager::inputJoint)
      .Field("outputJoint", &CableConnectManager::outputJoint);
  // Scene 07 stands after 08 and 09 here; no call in this function uses the result of an earlier
  // one.
  registry.Component<Ep02_Scene07_Manager, SceneManagerBase>("Ep02_Scene07_Manager")
      .Field("minigame", &Ep02_Scene07_Manager::minigame);
}
