#include "demo_content/scene_support/action_demo_scene.h"

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "scene_engine/actions/drag_reactions.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "scene_engine/behaviours/scene_behaviours.h"

namespace {
engine::SceneObject* Named(const std::string& name) {
  return engine::SceneObject::Find(name);
}
template <class A>
std::shared_ptr<A> Repeating(std::shared_ptr<A> action) {
  action->SetIsOneTime(false);
  return action;
}
}  // namespace

void ActionDemoScene::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.SkipCollection = true;  // a tour of the actions, not a game
}

void ActionDemoScene::RegisterActions() {
  // Tap: the star spins once and clicks, as often as it is tapped.
  engine::SceneObject* spinner = Named("Spinner");
  RegisterAction(Repeating(std::make_shared<TapAction>(spinner)),
                 {std::make_shared<PlaySpriteAnimation>(spinner, "spin"),
                  std::make_shared<PlaySoundClip>(spinner)});

  // Long press: the circle fades out while held and back in when let go on it.
  engine::SceneObject* holdMe = Named("HoldMe");
  RegisterAction(Repeating(std::make_shared<LongTapAction>(holdMe)),
                 {std::make_shared<FadeSpriteStripRenderer>(holdMe, FadeMode::Out, 0.5f)});
  RegisterAction(Repeating(std::make_shared<LongTapReleasedAction>(holdMe)),
                 {std::make_shared<FadeSpriteStripRenderer>(holdMe, FadeMode::In, 0.5f)});

  // Swipe up: the triangle grows. Its spoken word fires the same action with the size
  // reaction reset to one, so saying it shrinks the triangle back.
  engine::SceneObject* grower = Named("Grower");
  auto swipe = Repeating(std::make_shared<SwipeAction>(grower, SwipeDirection::Up));
  RegisterAction(swipe, {std::make_shared<ComponentLambda<engine::Transform, engine::Vector3>>(
                            grower,
                            [](engine::Transform* t, engine::Vector3 scale) {
                              if (t) t->SetLocalScale(scale);
                            },
                            engine::Vector3(1.4f, 1.4f, 1))});
  swipe->SetSpeechRecognitionKeys(std::vector<std::string>{"Kelowisp"});

  // Timer: the lamp switches every 1.5 s.
  engine::SceneObject* lamp = Named("Lamp");
  RegisterAction(Repeating(std::make_shared<DelayedAction>(1.5f)),
                 {std::make_shared<ComponentLambda<Indicator>>(lamp, [](Indicator* indicator) {
                   if (indicator) indicator->SetIsFull(!indicator->isFull);
                 })});

  // Drag: the block follows the finger, tilts as it goes sideways and stays inside its
  // row; let go, it returns over a second.
  engine::SceneObject* block = Named("Block");
  auto start = Repeating(std::make_shared<DragStartAction>(block));
  auto move = Repeating(std::make_shared<DragMoveAction>());
  move->SetIsActive(false);
  auto end = Repeating(std::make_shared<DragEndAction>());
  end->SetIsActive(false);
  auto follow = std::make_shared<FollowDrag>(block, start, 25.0f);
  follow->MinY = -260.0f;
  follow->MaxY = -80.0f;
  RegisterAction(start, {std::make_shared<ActivateActions>(
                            std::vector<ActionProvider>{Provide(move), Provide(end)})});
  RegisterAction(move, {follow});
  RegisterAction(end, {std::make_shared<RestoreOriginalTransform>(block, 1.0f, this),
                       std::make_shared<DeactivateActions>(
                           std::vector<ActionProvider>{Provide(move), Provide(end)})});

  // Tap: the pink circle fades away over a second and comes back a second later.
  engine::SceneObject* ghost = Named("Ghost");
  engine::Ref<FadePg> fade(ghost ? ghost->GetComponent<FadePg>() : nullptr);
  RegisterAction(Repeating(std::make_shared<TapAction>(ghost)),
                 {std::make_shared<SimpleLambda>([fade] {
                    if (FadePg* f = fade.get()) f->FadeOut();
                  }),
                  std::make_shared<SimpleDelayedLambda>(
                      [fade] {
                        if (FadePg* f = fade.get()) f->FadeIn();
                      },
                      2.0f, this)});

  // Leave: everything on the stage fades, then, without an episode host, the home screen.
  engine::SceneObject* leave = Named("LeaveBtn");
  RegisterAction(std::make_shared<TapAction>(leave),
                 {std::make_shared<GoToNextScene>(
                     "HomeScreen", GoToNextScene::Targets{leave, spinner, holdMe, grower, block,
                                                          ghost, Named("Wheel")})});
}
