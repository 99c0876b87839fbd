/*
 * Runs a scene in which four taps wear a cloud away and the two friends standing by then fall out
 * of view. A tap on the cloud starts the smoke and arms a delayed action, which raises the tap
 * count, shows the matching cloud and makes the cloud tappable again. A condition watches that
 * count and, at four, disarms the taps, destroys the cloud and starts the fall. The count is the
 * state that links the taps, the cloud's animation and the ending.
 */
#include "episodes/episode01/scene07_manager.h"

#include <memory>

#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "episodes/episode01/scene_lookup.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

using episode01::Configure;

// Picks the animation for the count after it was raised: 1 and 2 have their own, and anything
// else, including 3 and 4, gives "quarter".
std::string Scene07_Manager::GetCloudName() const {
  switch (cloudTapCount) {
    case 1: return "threequaters";
    case 2: return "half";
    default: return "quarter";
  }
}

void Scene07_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  episode01::FillTables(s, 1, 4, 10, 45, 3, 10, 20, 60);
}

// Moves both friends down 30 units a frame, so the speed follows the frame rate: from y 200, Zibbo
// reaches -700 after 30 frames. His height alone decides when it stops. The references are taken
// by value because the routine outlives the lambda that starts it, and they are tested again after
// each wait.
engine::Routine Scene07_Manager::FallDown(engine::Ref<engine::SceneObject> zibbo,
                                          engine::Ref<engine::SceneObject> kelowisp) {
  while (zibbo && zibbo->transform().position().y > -700) {
    for (engine::SceneObject* o : {zibbo.get(), kelowisp.get()}) {
      if (!o) continue;
      engine::Vector3 p = o->transform().position();
      o->transform().SetPosition(engine::Vector3(p.x, p.y - 30, p.z));
    }
    co_await engine::NextFrame();
  }
}

void Scene07_Manager::RegisterActions() {
  const std::string id = GetSceneId();
  engine::SceneObject* kelowisp = episode01::FindNamed(sceneObject(), "kelowisp", id);
  engine::SceneObject* zibbo = episode01::FindNamed(sceneObject(), "zibbo", id);
  engine::SceneObject* cloud = episode01::FindNamed(sceneObject(), "cloud", id);
  engine::SceneObject* cloudBbox = episode01::FindNamed(sceneObject(), "cloudBbox", id);
  engine::SceneObject* smoke = episode01::FindNamed(sceneObject(), "smoke", id);
  engine::SceneObject* notes = episode01::FindNamed(sceneObject(), "notes", id);
  episode01::BandsNow(false);

  // Taps are taken by cloudBbox, while the hint, the sound and the animation belong to the cloud
  // itself.
  auto cloudTap = Configure(std::make_shared<TapAction>(cloudBbox), "CloudTap", true, true, true);
  cloudTap->SetAidConfiguration(episode01::Hint(cloud, 5, false));
  RegisterAction(cloudTap, {std::make_shared<PlaySpriteAnimation>(smoke, "explode"),
                            std::make_shared<ActivateActions>(
                                std::vector<ActionProvider>{ByName("CloudExplosion")}),
                            std::make_shared<PlaySoundClip>(cloud)});
  RegisterAction(Configure(std::make_shared<TapAction>(zibbo), "ZibboTap", false),
                 {std::make_shared<PlaySpriteAnimation>(zibbo, "whistle"),
                  std::make_shared<PlaySpriteAnimation>(notes, "play"),
                  std::make_shared<PlaySoundClip>(zibbo)});
  RegisterAction(Configure(std::make_shared<TapAction>(kelowisp), "KelowispTap", false),
                 {std::make_shared<PlaySpriteAnimation>(kelowisp, "surprised"),
                  std::make_shared<PlaySoundClip>(kelowisp)});
  // Armed by the cloud tap, this gives the smoke half a second before the cloud changes. The order
  // matters: the count goes up first, so the first tap shows "threequaters"; CloudTap is armed
  // last, once the new cloud is showing.
  RegisterAction(
      Configure(std::make_shared<DelayedAction>(0.5f), "CloudExplosion", true, false),
      {std::make_shared<SimpleLambda>([this] { ++cloudTapCount; }),
       std::make_shared<ComponentLambda<SpriteAnimator>>(
           cloud, [this](SpriteAnimator* animator) {
             if (animator) animator->PlayAnimation(GetCloudName(), false);
           }),
       std::make_shared<ActivateActions>(std::vector<ActionProvider>{ByName("CloudTap")})});

  engine::Ref<engine::SceneObject> cloudRef(cloud), zibboRef(zibbo), kelowispRef(kelowisp);
  engine::Ref<engine::Behaviour> endHost(
      kelowisp ? kelowisp->GetComponent<SpriteStripRenderer>() : nullptr);
  // The fourth explosion has just armed CloudTap again, so it has to be disarmed here along with
  // the friends' taps.
  RegisterAction(
      std::make_shared<ConditionAction>([this] { return cloudTapCount == 4; }, 0.5f, endHost),
      {std::make_shared<DeactivateActions>(std::vector<ActionProvider>{
           ByName("CloudTap"), ByName("KelowispTap"), ByName("ZibboTap")}),
       std::make_shared<PlayEndSceneSoundClip>(),
       std::make_shared<PlaySpriteAnimation>(kelowisp, "fall"),
       std::make_shared<PlaySpriteAnimation>(zibbo, "fall"),
       std::make_shared<StopSoundClip>(zibbo),
       std::make_shared<SimpleLambda>([cloudRef] {
         if (cloudRef) engine::Destroy(cloudRef.get());
       }),
       std::make_shared<SimpleLambda>([zibboRef, kelowispRef] {
         if (!zibboRef) return;
         // The fall runs on Zibbo's renderer rather than on the manager, so without Zibbo or that
         // component nobody falls.
         if (auto* host = zibboRef->GetComponent<SpriteStripRenderer>())
           host->StartRoutine(FallDown(zibboRef, kelowispRef));
       }),
       std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter),
       std::make_shared<GoToNextScene>(GoToNextScene::Targets{kelowisp, zibbo})});
}
