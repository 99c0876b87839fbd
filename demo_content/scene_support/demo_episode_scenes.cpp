#include "demo_content/scene_support/demo_episode_scenes.h"

#include <memory>

#include "engine/core/transform.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/drag_reactions.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "toolkit/masks/writable_mask_renderer2.h"

namespace {
engine::SceneObject* Child(const SceneManagerBase& scene, const std::string& name) {
  engine::Transform* t = scene.transform().Find(name);
  return t ? &t->sceneObject() : nullptr;
}

// The demo's tables: two free misses, full coordination up to 20 s, none after 60 s.
void DemoTables(ChildPerformanceSettings& s) {
  s.InteractivityBonus.SetDefaultValue(2);
  s.RecognitionBonus.SetDefaultValue(0);
  s.CoordinationMinDuration.SetDefaultValue(20);
  s.CoordinationMaxDuration.SetDefaultValue(60);
}

// The host's cinema bands slide in when a scene starts (they stay for the next scenes; the
// host sends them away when it unloads the episode).
std::shared_ptr<SceneActionBase> BandsIn() {
  return std::make_shared<ImmediateAction>();
}
std::vector<std::shared_ptr<SceneReactionBase>> BandsInReactions() {
  return {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter)};
}
}  // namespace

void DemoTapScene::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  DemoTables(s);
}

void DemoTapScene::RegisterActions() {
  RegisterAction(BandsIn(), BandsInReactions());
  engine::SceneObject* target = Child(*this, "Target");
  engine::SceneObject* friendObject = Child(*this, "Friend");
  auto tapFriend = RegisterAction(std::make_shared<TapAction>(friendObject),
                                  {std::make_shared<PlaySoundClip>(friendObject)});
  tapFriend->SetIsOneTime(false);
  auto tapTarget = RegisterAction(
      std::make_shared<TapAction>(target),
      {std::make_shared<PlaySoundClip>(target), std::make_shared<PlayEndSceneSoundClip>(),
       std::make_shared<GoToNextScene>(GoToNextScene::Targets{target, friendObject})});
  tapTarget->SetIsMainAction(true);
  auto hint = std::make_shared<AidConfiguration>(target, 3);
  hint->SetOffset(engine::Vector3(0, -140, 0));  // the arrow under the star, pointing up
  tapTarget->SetAidConfiguration(hint);
}

void DemoDragScene::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  DemoTables(s);
}

void DemoDragScene::RegisterActions() {
  RegisterAction(BandsIn(), BandsInReactions());
  engine::SceneObject* block = Child(*this, "Block");
  engine::SceneObject* slot = Child(*this, "Slot");
  auto start = std::make_shared<DragStartAction>(block);
  start->SetName("BlockDragStart");
  start->SetIsOneTime(false);
  start->SetIsMainAction(true);
  auto move = std::make_shared<DragMoveAction>();
  move->SetName("BlockDragMove");
  move->SetIsOneTime(false);
  move->SetIsActive(false);
  auto end = std::make_shared<DragEndAction>();
  end->SetName("BlockDragEnd");
  end->SetIsOneTime(false);
  end->SetIsActive(false);
  RegisterAction(start, {std::make_shared<ActivateActions>(
                            std::vector<ActionProvider>{Provide(move), Provide(end)})});
  RegisterAction(move, {std::make_shared<FollowDrag>(block, start)});
  RegisterAction(end, {std::make_shared<SnapOnDragEnd>(block, slot, 60.0f),
                       std::make_shared<DeactivateActions>(
                           std::vector<ActionProvider>{Provide(move), Provide(end)})});
  engine::Ref<engine::SceneObject> blockRef(block), slotRef(slot);
  RegisterAction(std::make_shared<ConditionAction>([blockRef, slotRef] {
                   if (!blockRef || !slotRef) return false;
                   engine::Vector3 a = blockRef->transform().position();
                   engine::Vector3 b = slotRef->transform().position();
                   return a.x == b.x && a.y == b.y;
                 }),
                 {std::make_shared<DeactivateActions>(std::vector<ActionProvider>{Provide(start)}),
                  std::make_shared<PlayEndSceneSoundClip>(),
                  std::make_shared<GoToNextScene>(GoToNextScene::Targets{block})});
}

void DemoPaintScene::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  DemoTables(s);
}

// Wiping the fog: a drag that begins on it clears the mask along the finger until the
// drag ends. When no more than 40 % of the fog is left (measured half a second after a
// stroke), the scene ends. Swiping the cloud to the right, or saying its word, blows the
// whole fog away at once.
void DemoPaintScene::RegisterActions() {
  RegisterAction(BandsIn(), BandsInReactions());
  engine::SceneObject* fog = Child(*this, "Fog");
  engine::SceneObject* cloud = Child(*this, "Cloud");
  auto start = std::make_shared<DragStartAction>(fog);
  start->SetName("FogWipeStart");
  start->SetIsOneTime(false);
  start->SetIsMainAction(true);
  auto move = std::make_shared<DragMoveAction>();
  move->SetIsOneTime(false);
  move->SetIsActive(false);
  auto end = std::make_shared<DragEndAction>();
  end->SetIsOneTime(false);
  end->SetIsActive(false);
  // The rate is read only once a stroke has begun: before the mask is made it reads 0.
  auto touched = std::make_shared<bool>(false);
  auto touch = std::make_shared<SimpleLambda>([touched] { *touched = true; });
  RegisterAction(start, {touch, std::make_shared<ActivateActions>(
                                    std::vector<ActionProvider>{Provide(move), Provide(end)})});
  RegisterAction(move, {std::make_shared<WriteMask>(fog, 40, true)});
  RegisterAction(end, {std::make_shared<DeactivateActions>(
                          std::vector<ActionProvider>{Provide(move), Provide(end)})});

  auto blow = RegisterAction(
      std::make_shared<SwipeAction>(cloud, SwipeDirection::Right),
      {touch, std::make_shared<ComponentLambda<WritableMaskRenderer2>>(
                  fog, [](WritableMaskRenderer2* mask) {
                    // One disc over the whole mask.
                    if (mask) mask->ClearCircleMask(engine::Vector2(128, 128), 200);
                  })});
  blow->SetIsMainAction(true);
  blow->SetSpeechRecognitionKeys(std::vector<std::string>{"Kelowisp"});

  engine::Ref<WritableMaskRenderer2> mask(fog ? fog->GetComponent<WritableMaskRenderer2>() : nullptr);
  RegisterAction(std::make_shared<ConditionAction>(
                     [mask, touched] { return *touched && mask && mask->GetFillingRate() <= 0.4f; }),
                 {std::make_shared<DeactivateActions>(
                      std::vector<ActionProvider>{Provide(start), Provide(move), Provide(blow)}),
                  std::make_shared<PlayEndSceneSoundClip>(),
                  std::make_shared<GoToNextScene>(GoToNextScene::Targets{fog, cloud})});
}
