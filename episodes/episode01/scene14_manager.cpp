/*
 * Builds one set of actions around a tap that unlocks the others and a stroke that has to be made
 * three times. KeloSwipe opens a stroke, KeloSwipeMove marks it as big, and then either
 * KeloSwipeEnd closes it or KeloSwipeMoveCheck gives it up. Both ways lead to RestoreCry, which
 * allows the next stroke. The reactions reach lastMove, bigMove and swipeCount through this, so
 * the manager must outlive its actions.
 */
#include "episodes/episode01/scene14_manager.h"

#include "engine/time/time.h"
#include "episodes/episode01/scene_lookup.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"

using engine::SceneObject;
using episode01::Configure;

namespace {
using Providers = std::vector<ActionProvider>;
}

// Both points are stored before the test, so short moves update them too. The distance is taken
// from the drag's start, not from the previous point: from (100, 100), a move to (130, 140) is
// exactly 50 and is refused, while (140, 140) is about 57 and runs the reactions.
bool Scene14KeloDragMoveAction::CheckAction(const engine::Vector2& dragStartLocation,
                                            const engine::Vector2& dragMoveLocation) {
  startPosition = dragStartLocation;
  position = dragMoveLocation;
  if ((dragMoveLocation - dragStartLocation).magnitude() <= 50) return false;
  ExecuteReactions();
  return true;
}

void Scene14_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.SkipCollection = true;
  episode01::FillTables(s, 0, 1, 30, 120);
}

void Scene14_Manager::RegisterActions() {
  episode01::BandsNow(false);
  // The count starts afresh with each registration, so strokes from an earlier run do not carry
  // over.
  swipeCount = 0;
  const std::string id = GetSceneId();
  auto find = [&](const char* name) { return episode01::FindNamed(sceneObject(), name, id); };
  SceneObject* zibbo = find("zibbo");
  SceneObject* zibboBalloon = find("zibboballoon");
  SceneObject* tamselHead = find("tamselhead");
  SceneObject* tamselBody = find("tamselbody");
  SceneObject* kelowisp = find("kelowisp");
  SceneObject* keloBalloon = find("keloballoon");
  SceneObject* keloLikeSound = find("kelolikesound");
  SceneObject* pennoth = find("pennoth");
  SceneObject* pennothAppearSound = find("pennothappearsound");

  auto story = Configure(std::make_shared<TapAction>(zibbo), "", true, true, true);
  story->SetAidConfiguration(episode01::Hint(zibbo, 5));
  RegisterAction(story,
                 {std::make_shared<PlaySpriteAnimation>(zibbo, "tellstory"),
                  std::make_shared<PlaySoundClip>(zibbo),
                  std::make_shared<StopSoundClipOnAnimation>(zibbo, "finalidle"),
                  std::make_shared<PlaySpriteAnimation>(zibboBalloon, "story"),
                  std::make_shared<PlaySpriteAnimation>(tamselHead, "cry"),
                  std::make_shared<PlaySoundClip>(kelowisp, 1.0f),
                  std::make_shared<PlaySpriteAnimation>(kelowisp, "cry"),
                  std::make_shared<StopSoundClipOnAnimation>(kelowisp, "relax"),
                  std::make_shared<PlaySpriteAnimation>(pennoth, "appear", 5.0f),
                  std::make_shared<PlaySoundClip>(pennothAppearSound, 5.0f),
                  std::make_shared<ActivateActions>(Providers{
                      ByName("KeloSwipe"), ByName("PennothTap"), ByName("KeloTap")})});
  RegisterAction(Configure(std::make_shared<TapAction>(pennoth), "PennothTap", false, false),
                 {std::make_shared<PlaySoundClip>(pennoth),
                  std::make_shared<PlaySpriteAnimation>(pennoth, "redidle")});
  auto keloTap = Configure(std::make_shared<TapAction>(kelowisp), "KeloTap", false, false, true);
  keloTap->SetAidConfiguration(episode01::Hint(kelowisp, 5));
  RegisterAction(keloTap, {std::make_shared<PlaySpriteAnimation>(keloBalloon, "story")});
  lastMove = 0;
  bigMove = false;

  auto swipe = Configure(std::make_shared<DragStartAction>(kelowisp), "KeloSwipe", true, false, true);
  swipe->SetAidConfiguration(episode01::Hint(kelowisp, 5));
  // lastMove is set before KeloSwipeMoveCheck is turned on; with a time left from an older stroke,
  // the check could pass at once and end this one. Clearing bigMove keeps an earlier stroke from
  // counting for the new one.
  RegisterAction(swipe, {std::make_shared<SimpleLambda>([this] { lastMove = engine::Time::time(); }),
                         std::make_shared<SimpleLambda>([this] { bigMove = false; }),
                         std::make_shared<ActivateActions>(Providers{
                             ByName("KeloSwipeMove"), ByName("KeloSwipeEnd"),
                             ByName("KeloSwipeMoveCheck")})});
  // KeloSwipeMove can fire many times in one stroke, so SkipIfAlreadyPlayed is set on both the
  // sound and the animation.
  auto pleased = std::make_shared<PlaySoundClip>(keloLikeSound);
  pleased->SkipIfAlreadyPlayed = true;
  auto relax = std::make_shared<PlaySpriteAnimation>(kelowisp, "relax");
  relax->SkipIfAlreadyPlayed = true;
  RegisterAction(
      Configure(std::make_shared<Scene14KeloDragMoveAction>(), "KeloSwipeMove", false, false),
      {pleased, relax,
       std::make_shared<SimpleLambda>([this] { lastMove = engine::Time::time(); }),
       std::make_shared<SimpleLambda>([this] { bigMove = true; })});
  // Only moves beyond 50 units refresh lastMove, so a stroke that stays short or rests for more
  // than 0.8 seconds is given up. KeloSwipeEnd is turned off as well, so such a stroke is not
  // counted even if it had been big.
  RegisterAction(
      Configure(std::make_shared<ConditionAction>(
                    [this] { return engine::Time::time() - lastMove > 0.8f; }),
                "KeloSwipeMoveCheck", true, false),
      {std::make_shared<DeactivateActions>(Providers{ByName("KeloSwipeMove"), ByName("KeloSwipeEnd")}),
       std::make_shared<ActivateActions>(Providers{ByName("RestoreCry")})});
  // A stroke without a big move adds nothing to the count but still leads to RestoreCry. Turning
  // KeloSwipeMoveCheck off keeps the finished stroke from being given up as well.
  RegisterAction(
      Configure(std::make_shared<DragEndAction>(), "KeloSwipeEnd", true, false),
      {std::make_shared<SimpleLambda>([this] {
         if (bigMove) ++swipeCount;
       }),
       std::make_shared<DeactivateActions>(
           Providers{ByName("KeloSwipeMove"), ByName("KeloSwipeMoveCheck")}),
       std::make_shared<ActivateActions>(Providers{ByName("RestoreCry")})});
  RegisterAction(Configure(std::make_shared<DelayedAction>(0.1f), "RestoreCry", true, false),
                 {std::make_shared<PlaySpriteAnimation>(kelowisp, "cryloop"),
                  std::make_shared<PlaySoundClip>(kelowisp),
                  std::make_shared<StopSoundClip>(keloLikeSound),
                  std::make_shared<ActivateActions>(Providers{ByName("KeloSwipe")})});
  // Passes at the third counted stroke: 2 > 2 fails, 3 > 2 holds. RestoreCry is turned off because
  // the KeloSwipeEnd of that stroke has just turned it on, and it would replace finalrelax with
  // cryloop and allow another stroke.
  RegisterAction(std::make_shared<ConditionAction>([this] { return swipeCount > 2; }),
                 {std::make_shared<PlayEndSceneSoundClip>(),
                  std::make_shared<PlaySpriteAnimation>(kelowisp, "finalrelax"),
                  std::make_shared<DeactivateActions>(Providers{ByName("KeloTap")}),
                  std::make_shared<DeactivateActions>(Providers{ByName("KeloSwipe")}),
                  std::make_shared<DeactivateActions>(Providers{ByName("RestoreCry")}),
                  std::make_shared<ActivateActions>(Providers{ByName("GoToNextScene")})});
  RegisterAction(
      Configure(std::make_shared<DelayedAction>(2.5f), "GoToNextScene", true, false),
      {std::make_shared<GoToNextScene>(
          GoToNextScene::Targets{zibbo, kelowisp, pennoth, tamselHead, tamselBody})});
}
