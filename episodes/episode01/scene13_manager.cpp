/*
 * Drives two parts linked by a timed swap. In part one, dragging the picture down past a set
 * height turns on the prism tap; the tap starts two delays, one for the flash and one for the
 * swap, which clears the actions, exchanges the containers and registers part two. In part two,
 * drag moves write into a mask until its filling rate is high enough, which brings in the bands
 * and starts the delay before GoToNextScene.
 */
#include "episodes/episode01/scene13_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "episodes/episode01/scene13_fade_alpha.h"
#include "episodes/episode01/scene_lookup.h"
#include "frame/screen_helper.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/drag_reactions.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "toolkit/masks/writable_mask_renderer2.h"

using engine::Ref;
using engine::SceneObject;
using episode01::Configure;

namespace {
using Providers = std::vector<ActionProvider>;

// A missing object or animator is passed over, so callers need no checks of their own.
void SwitchAnimator(const Ref<SceneObject>& o, bool on) {
  if (!o) return;
  if (auto* animator = o->GetComponent<engine::Animator>()) animator->SetEnabled(on);
}
}  // namespace

void Scene13_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  // Index 2 gets interactivity 3 and durations from 10 to 40, against defaults of 0 and 5 to 35.
  // Recognition is given -1 and so has its default of 1 and no entry for that index.
  episode01::FillTables(s, 0, 1, 5, 35, 3, -1, 10, 40);
}

void Scene13_Manager::RegisterActionsP1() {
  episode01::BandsNow(false);
  const std::string id = GetSceneId();
  auto find = [&](const char* name) { return episode01::FindNamed(sceneObject(), name, id); };
  SceneObject* zibbo = find("zibbo");
  SceneObject* zibboBalloon = find("zibboballoon");
  SceneObject* prism = find("prism");
  SceneObject* prismCollider = find("prismCollider");
  Ref<SceneObject> balls = find("Balls");
  SceneObject* tower = find("bgpart1_tower");
  SceneObject* whiteFade = find("white_fade");
  SceneObject* main = find("P1");
  Ref<SceneObject> mainRef(main);

  // Stops the animator of Balls shortly after the start; the reactions of PrismTap switch it on
  // again.
  RegisterAction(Configure(std::make_shared<DelayedAction>(0.1f), "Deactivation", true),
                 {std::make_shared<SimpleLambda>([balls] { SwitchAnimator(balls, false); })});
  RegisterAction(Configure(std::make_shared<DelayedAction>(9.0f), "BirdsSoundLoop", false),
                 {std::make_shared<PlaySoundClip>(tower)});
  RegisterAction(Configure(std::make_shared<TapAction>(zibbo), "", false),
                 {std::make_shared<PlaySpriteAnimation>(zibbo, "default"),
                  std::make_shared<PlaySpriteAnimation>(zibboBalloon, "default", 0.5f),
                  std::make_shared<PlaySoundClip>(zibbo)});
  // BgDragEnd turns this test on. The drag's MinY is -663, which leaves 13 units in which y < -650
  // can hold; with a MinY of -650 the strict comparison would fail and PrismTap would stay off.
  RegisterAction(
      Configure(std::make_shared<ConditionAction>([mainRef] {
                  return mainRef && mainRef->transform().position().y < -650;
                }),
                "CheckCameraPosition", true, false),
      {std::make_shared<DeactivateActions>(Providers{ByName("BgDragStart"), ByName("BgDragMove")}),
       std::make_shared<ActivateActions>(Providers{ByName("PrismTap")})});
  // PrismTap starts this delay together with LoadPart2, 4.0 against 5.0. With the default duration
  // of 1 in Scene13FadeAlpha, the flash is near its peak when the containers are swapped.
  RegisterAction(Configure(std::make_shared<DelayedAction>(4.0f), "FadeAlpha", true, false),
                 {std::make_shared<ComponentLambda<Scene13FadeAlpha>>(
                     whiteFade, [](Scene13FadeAlpha* flash) {
                       if (flash) flash->TriggerAlphaAnimation();
                     })});
  auto prismTap =
      Configure(std::make_shared<TapAction>(prismCollider), "PrismTap", true, false, true);
  prismTap->SetAidConfiguration(episode01::Hint(prismCollider, 5));
  RegisterAction(prismTap,
                 {std::make_shared<PlaySpriteAnimation>(prism, "default"),
                  std::make_shared<PlayEndSceneSoundClip>(),
                  std::make_shared<SimpleLambda>([balls] { SwitchAnimator(balls, true); }),
                  std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter),
                  std::make_shared<ActivateActions>(
                      Providers{ByName("LoadPart2"), ByName("FadeAlpha")})});
  Ref<SceneObject> current = p1, next = p2;
  // Part two is registered last, since ClearActions would remove its actions and FindNamed does
  // not see the objects under p2 until that container is active.
  RegisterAction(Configure(std::make_shared<DelayedAction>(5.0f), "LoadPart2", true, false),
                 {std::make_shared<SimpleLambda>([this] { ClearActions(); }),
                  std::make_shared<SimpleLambda>([next] {
                    if (next) next->SetActive(true);
                  }),
                  std::make_shared<SimpleLambda>([current] {
                    if (current) engine::Destroy(current.get());
                  }),
                  std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit),
                  std::make_shared<SimpleLambda>([this] { RegisterActionsP2(); })});

  const bool fourByThree = ScreenHelper::GetAspectRatio() == ScreenHelper::_4_over_3;
  // Serves both as the starting height and as the drag's MaxY. The way down to -663 is 643 units
  // long, or 503 on a 4:3 screen.
  const float upper = fourByThree ? -160 : -20;
  if (main) main->transform().SetPosition(engine::Vector3(0, upper, 0));

  auto bgStart = Configure(std::make_shared<DragStartAction>(main), "BgDragStart", true, true, true);
  RegisterAction(bgStart, {std::make_shared<ActivateActions>(
                              Providers{ByName("BgDragMove"), ByName("BgDragEnd")})});
  auto follow = std::make_shared<FollowDrag>(main, bgStart);
  follow->HorizontalConstraint = true;
  follow->MinY = -663;
  follow->MaxY = upper;
  RegisterAction(Configure(std::make_shared<DragMoveAction>(), "BgDragMove", false, false),
                 {follow});
  // BgDragStart is turned on again after each drag, so the picture can be brought down in several
  // pulls if the first one stops short.
  RegisterAction(Configure(std::make_shared<DragEndAction>(), "BgDragEnd", true, false),
                 {std::make_shared<DeactivateActions>(Providers{ByName("BgDragMove")}),
                  std::make_shared<ActivateActions>(
                      Providers{ByName("BgDragStart"), ByName("CheckCameraPosition")})});
}

void Scene13_Manager::RegisterActionsP2() {
  const std::string id = GetSceneId();
  auto find = [&](const char* name) { return episode01::FindNamed(sceneObject(), name, id); };
  SceneObject* tower = find("bgpart2_tower");
  SceneObject* mask = find("bgMask");
  SceneObject* ray = find("rayP2");
  Ref<WritableMaskRenderer2> bgMaskComponent(mask ? mask->GetComponent<WritableMaskRenderer2>()
                                                  : nullptr);
  // Ends the painting sound that MaskDraw starts on the same mask object.
  RegisterAction(Configure(std::make_shared<DragEndAction>(), "", false),
                 {std::make_shared<StopSoundClip>(mask)});
  // This reaction is executed on move after move of a single stroke, which is why
  // SkipIfAlreadyPlayed is set on it.
  auto painting = std::make_shared<PlaySoundClip>(mask);
  painting->SkipIfAlreadyPlayed = true;
  RegisterAction(Configure(std::make_shared<DragMoveAction>(), "MaskDraw", false),
                 {painting, std::make_shared<WriteMask>(mask, 10, false)});
  // A filling rate of 0.4 is not enough, 0.41 is. If the mask or its renderer is missing, the test
  // stays false and GoToNextScene is not turned on.
  RegisterAction(
      std::make_shared<ConditionAction>(
          [bgMaskComponent] {
            return bgMaskComponent && bgMaskComponent->GetFillingRate() > 0.4f;
          },
          1.5f, Ref<engine::Behaviour>(bgMaskComponent.get())),
      {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter),
       std::make_shared<PlayEndSceneSoundClip>(),
       std::make_shared<ActivateActions>(Providers{ByName("GoToNextScene")})});
  RegisterAction(Configure(std::make_shared<DelayedAction>(5.0f), "", false),
                 {std::make_shared<PlaySoundClip>(ray),
                  std::make_shared<PlayLegacyAnimation>(ray, "flash")});
  RegisterAction(Configure(std::make_shared<DelayedAction>(3.0f), "GoToNextScene", true, false),
                 {std::make_shared<GoToNextScene>(GoToNextScene::Targets{tower})});
}
