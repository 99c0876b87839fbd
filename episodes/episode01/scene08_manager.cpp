/*
 * Runs the scene as four parts that replace each other, with one registration method per part.
 * Part one is interactive: dragging wipes the glass mask, and once its filling rate is low enough
 * the part fades and its follow-up timer is activated. The other parts run on timers alone.
 * SwitchPart carries the scene from each part to the next, so the registry holds the actions of
 * one part at a time. The last part ends by going to the next scene.
 */
#include "episodes/episode01/scene08_manager.h"

#include <memory>

#include "engine/core/stage.h"
#include "episodes/episode01/scene_lookup.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/drag_reactions.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "toolkit/masks/writable_mask_renderer2.h"
#include "toolkit/sprites/sprite_animator.h"

using episode01::Configure;

void Scene08_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  episode01::FillTables(s, 0, 2, 8, 35, 4, 5, 15, 50);
}

// Builds the list that a part's closing action runs in order. The part references are captured by
// value when that action is registered, so p1 to p4 have to be assigned before the registration
// method that uses them runs. Passing the next method as a member pointer lets one sequence serve
// all three changes.
std::vector<std::shared_ptr<SceneReactionBase>> Scene08_Manager::SwitchPart(
    engine::Ref<engine::SceneObject> current, engine::Ref<engine::SceneObject> next,
    void (Scene08_Manager::*registerNext)()) {
  // Clearing has to come first: done after the last step, it would also wipe the actions that
  // registerNext has just added.
  return {std::make_shared<SimpleLambda>([this] { ClearActions(); }),
          std::make_shared<SimpleLambda>([next] {
            if (next) next->SetActive(true);
          }),
          std::make_shared<SimpleLambda>([current] {
            if (current) engine::Destroy(current.get());
          }),
          std::make_shared<SimpleLambda>([this, registerNext] { (this->*registerNext)(); })};
}

// Sets up the wiping part. Taps on the two characters are side effects; the way forward is
// MaskDraw lowering the filling rate, the condition noticing it, and LoadPart2 being activated.
void Scene08_Manager::RegisterActionsP1() {
  const std::string id = GetSceneId();
  auto find = [&](const char* name) { return episode01::FindNamed(sceneObject(), name, id); };
  engine::SceneObject* bg = find("scene08_p1propsbg");
  engine::SceneObject* kelowisp = find("scene08_p1propskelowisp");
  engine::SceneObject* zibbo = find("scene08_p1propszibbo");
  engine::SceneObject* frame = find("scene08_p1propswindowframe");
  engine::SceneObject* glass = find("scene08_p1glassmask");
  // The mask component is fetched once and kept for the condition below. Without the glass or its
  // component the reference is null, the condition stays false and LoadPart2 is not activated.
  engine::Ref<WritableMaskRenderer2> glassMaskComponent(
      glass ? glass->GetComponent<WritableMaskRenderer2>() : nullptr);

  RegisterAction(std::make_shared<DelayedAction>(0.5f),
                 {std::make_shared<PlaySoundClip>(bg),
                  std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit)});
  RegisterAction(Configure(std::make_shared<TapAction>(zibbo), "ZibboTap", false),
                 {std::make_shared<PlayLegacyAnimation>(zibbo, "Squeeze"),
                  std::make_shared<PlaySoundClip>(zibbo)});
  RegisterAction(Configure(std::make_shared<TapAction>(kelowisp), "KeloTap", false),
                 {std::make_shared<PlayLegacyAnimation>(kelowisp, "Squeeze"),
                  std::make_shared<PlaySoundClip>(kelowisp)});
  RegisterAction(
      Configure(std::make_shared<DragStartAction>(glass), "MaskDrawStart", false, true, true), {});
  // Move events repeat during a drag, so the clip carries a flag against being started again each
  // time. It plays on the frame, the same object whose sound the drag end stops.
  auto rubbing = std::make_shared<PlaySoundClip>(frame);
  rubbing->SkipIfAlreadyPlayed = true;
  auto draw = Configure(std::make_shared<DragMoveAction>(), "MaskDraw", false, true, true);
  draw->SetAidConfiguration(episode01::Hint(frame, 5));
  RegisterAction(draw, {rubbing, std::make_shared<WriteMask>(glass, 30, true)});
  RegisterAction(Configure(std::make_shared<DragEndAction>(), "", false),
                 {std::make_shared<StopSoundClip>(frame)});
  // Fires when the rate drops under 0.8: 0.85 keeps the part going, 0.79 ends it. The part's
  // objects stay in place while the fades run, because the switch itself is left to the LoadPart2
  // timer.
  RegisterAction(
      std::make_shared<ConditionAction>(
          [glassMaskComponent] {
            return glassMaskComponent && glassMaskComponent->GetFillingRate() < 0.8f;
          },
          1.5f, engine::Ref<engine::Behaviour>(glassMaskComponent.get())),
      {std::make_shared<FadeSpriteStripRenderer>(glass, FadeMode::Out, 2),
       std::make_shared<FadeSpriteStripRenderer>(zibbo, FadeMode::Out, 2),
       std::make_shared<FadeSpriteStripRenderer>(kelowisp, FadeMode::Out, 2),
       std::make_shared<PlayEndSceneSoundClip>(),
       std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter),
       std::make_shared<ActivateActions>(std::vector<ActionProvider>{ByName("LoadPart2")})});
  // Counts its 2 seconds from the activation by the condition above, not from the start of the
  // part.
  RegisterAction(Configure(std::make_shared<DelayedAction>(2.0f), "LoadPart2", true, false),
                 SwitchPart(p1, p2, &Scene08_Manager::RegisterActionsP2));
}

// Called by SwitchPart after p2 has been activated, so the lookups here run against the new part.
void Scene08_Manager::RegisterActionsP2() {
  const std::string id = GetSceneId();
  auto find = [&](const char* name) { return episode01::FindNamed(sceneObject(), name, id); };
  engine::SceneObject* kelowispHead = find("scene08_p2kelowisphead");
  engine::SceneObject* kelowispBody = find("scene08_p2kelowispbody");
  engine::SceneObject* zibboHead = find("scene08_p2zibbohead");
  engine::SceneObject* zibboBody = find("scene08_p2zibbobody");
  std::vector<std::shared_ptr<SceneReactionBase>> fades;
  for (engine::SceneObject* o : {kelowispHead, kelowispBody, zibboHead, zibboBody})
    fades.push_back(std::make_shared<FadeSpriteStripRenderer>(o, FadeMode::In, 2));
  // A condition that is true at once starts the four fade-ins without waiting for input.
  RegisterAction(std::make_shared<ConditionAction>([] { return true; }), fades);
  auto startTalking = [](SpriteAnimator* animator) {
    if (animator) animator->play = true;
  };
  // Just the two heads get their animators started; the bodies are only faded in.
  RegisterAction(std::make_shared<DelayedAction>(1.5f),
                 {std::make_shared<ComponentLambda<SpriteAnimator>>(zibboHead, startTalking),
                  std::make_shared<ComponentLambda<SpriteAnimator>>(kelowispHead, startTalking)});
  // This timer and the 1.5 second one are registered together, so the heads animate for about 3.5
  // seconds before the part changes.
  RegisterAction(Configure(std::make_shared<DelayedAction>(5.0f), "LoadPart3", true),
                 SwitchPart(p2, p3, &Scene08_Manager::RegisterActionsP3));
}

void Scene08_Manager::RegisterActionsP3() {
  RegisterAction(Configure(std::make_shared<DelayedAction>(3.0f), "LoadPart4", true),
                 SwitchPart(p3, p4, &Scene08_Manager::RegisterActionsP4));
}

// The three targets are looked up now, at registration, and kept for the exit 4 seconds later.
void Scene08_Manager::RegisterActionsP4() {
  const std::string id = GetSceneId();
  auto find = [&](const char* name) { return episode01::FindNamed(sceneObject(), name, id); };
  RegisterAction(Configure(std::make_shared<DelayedAction>(4.0f), "Exit", true),
                 {std::make_shared<GoToNextScene>(GoToNextScene::Targets{
                     find("scene08_p4tamselarm"), find("scene08_p4tamselarmback"),
                     find("scene08_p4tamselhand")})});
}
