/*
 * Plays two timed parts that need no input from the child: after a delay the first is cleared and
 * its container replaced by the second, which waits and then goes on to the next scene. Taps in
 * part one play a sound and change nothing else.
 */
#include "episodes/episode01/scene15_manager.h"

#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "episodes/episode01/scene_lookup.h"
#include "frame/screen_helper.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"

using engine::Ref;
using engine::SceneObject;
using episode01::Configure;

void Scene15_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.SkipCollection = true;
  episode01::FillTables(s, 0, 1, 30, 120);
}

void Scene15_Manager::RegisterActionsP1() {
  episode01::BandsNow(true);
  const std::string id = GetSceneId();
  auto find = [&](const char* name) { return episode01::FindNamed(sceneObject(), name, id); };
  SceneObject* arm = find("scene15_p1tamselarm");
  SceneObject* body = find("scene15_p1tamselbody");
  SceneObject* head = find("scene15_p1tamselhead");
  SceneObject* eyes = find("scene15_p1tamseleyes");
  // On a 4:3 screen the four pieces of Tamsel are lowered by the same 130 units, say from a local
  // y of 200 to 70; missing pieces are skipped.
  if (ScreenHelper::GetAspectRatio() == ScreenHelper::_4_over_3) {
    for (SceneObject* o : {arm, head, body, eyes})
      if (o) o->transform().SetLocalPosition(o->transform().localPosition() +
                                             engine::Vector3(0, -130, 0));
  }
  SceneObject* kelowisp = find("scene15_p1kelowisp");
  SceneObject* pennoth = find("scene15_p1pennoth");
  RegisterAction(Configure(std::make_shared<TapAction>(kelowisp), "", false),
                 {std::make_shared<PlaySoundClip>(kelowisp)});
  RegisterAction(Configure(std::make_shared<TapAction>(pennoth), "", false),
                 {std::make_shared<PlaySoundClip>(pennoth)});
  // Starts the arm 1.5 before LoadPart2 is due. With a delay beyond 5.0 the action would be
  // cleared before its turn came.
  RegisterAction(std::make_shared<DelayedAction>(3.5f),
                 {std::make_shared<PlaySpriteAnimation>(arm, "lower")});
  Ref<SceneObject> current = p1, next = p2;
  // RegisterActionsP2 runs last: its lookup needs p2 to be active, and a later ClearActions would
  // wipe out GoToNextScene.
  RegisterAction(Configure(std::make_shared<DelayedAction>(5.0f), "LoadPart2", true),
                 {std::make_shared<SimpleLambda>([this] { ClearActions(); }),
                  std::make_shared<SimpleLambda>([next] {
                    if (next) next->SetActive(true);
                  }),
                  std::make_shared<SimpleLambda>([current] {
                    if (current) engine::Destroy(current.get());
                  }),
                  std::make_shared<SimpleLambda>([this] { RegisterActionsP2(); })});
}

void Scene15_Manager::RegisterActionsP2() {
  SceneObject* tamsel = episode01::FindNamed(sceneObject(), "scene15_p2tamsel", GetSceneId());
  // This delay sets the whole length of part two, as no other action is registered for it.
  RegisterAction(Configure(std::make_shared<DelayedAction>(6.0f), "GoToNextScene", true),
                 {std::make_shared<GoToNextScene>(GoToNextScene::Targets{tamsel})});
}
