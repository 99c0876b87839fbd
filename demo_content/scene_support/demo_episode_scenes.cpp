#include "demo_content/scene_support/demo_episode_scenes.h"

#include <memory>

#include "engine/core/transform.h"
#include "scene_engine/actions/drag_reactions.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"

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
}  // namespace

void DemoTapScene::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  DemoTables(s);
}

void DemoTapScene::RegisterActions() {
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
  tapTarget->SetAidConfiguration(std::make_shared<AidConfiguration>(target, 3));
}

void DemoDragScene::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  DemoTables(s);
}

void DemoDragScene::RegisterActions() {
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

void DemoSwipeScene::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  DemoTables(s);
}

void DemoSwipeScene::RegisterActions() {
  engine::SceneObject* cloud = Child(*this, "Cloud");
  auto swipe = RegisterAction(std::make_shared<SwipeAction>(cloud, SwipeDirection::Right),
                              {std::make_shared<PlayEndSceneSoundClip>(),
                               std::make_shared<GoToNextScene>(GoToNextScene::Targets{cloud})});
  swipe->SetIsMainAction(true);
  swipe->SetSpeechRecognitionKeys(std::vector<std::string>{"Kelowisp"});
}
