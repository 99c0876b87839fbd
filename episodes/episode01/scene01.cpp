/*
 * Wires up the waking scene and the two ways Kelowisp is squashed. RegisterActions pairs each
 * trigger with the reactions it runs; the wake-up swipe turns off the dream and the sliding
 * squash, then activates the delayed scene change by name. A tap sets a fixed squash and enables
 * Scene01KeloTapStretch, whose Update grows him back and then disables itself. A slide goes
 * through Scene01SwipeAction::CheckAction instead, which rewrites the scale held by its own
 * reaction before running it. Both ways write the same local scale, so the last writer in a frame
 * wins.
 */
#include "episodes/episode01/scene01.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "episodes/episode01/episode01_support.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"

using engine::Vector3;
using episode01::FindInScene;

void Scene01_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.InteractivityBonus.SetDefaultValue(0);
  s.InteractivityBonus.MapIndex(2, 3);
  s.RecognitionBonus.SetDefaultValue(0);
  s.RecognitionBonus.MapIndex(2, 1);
  // Each minimum stays under the maximum mapped for the same key: 30 and 35 by default, 12 and 45
  // at index 2, 10 and 35 for the range 3 to 4.
  s.CoordinationMinDuration.SetDefaultValue(30);
  s.CoordinationMinDuration.MapIndex(2, 12);
  s.CoordinationMinDuration.MapRange(3, 4, 10);
  s.CoordinationMaxDuration.SetDefaultValue(35);
  s.CoordinationMaxDuration.MapIndex(2, 45);
  s.CoordinationMaxDuration.MapRange(3, 4, 35);
}

void Scene01_Manager::RegisterActions() {
  engine::SceneObject* zibbo = FindInScene(*this, "Zibbo");
  engine::SceneObject* kelowisp = FindInScene(*this, "Kelowisp");
  engine::SceneObject* balloon = FindInScene(*this, "ZibboBalloon");
  engine::SceneObject* falling = FindInScene(*this, "KeloFallingSound");

  auto setScale = [](engine::Transform* t, Vector3 scale) {
    if (t) t->SetLocalScale(scale);
  };

  auto zibboDream = std::make_shared<TapAction>(zibbo);
  zibboDream->SetIsOneTime(false);
  auto zibboAid = std::make_shared<AidConfiguration>(zibbo, 8);
  zibboAid->SetOffset(Vector3(-90, 100, 0));
  zibboDream->SetAidConfiguration(zibboAid);
  RegisterAction(zibboDream, {std::make_shared<PlaySpriteAnimation>(zibbo, "dream", 0),
                              std::make_shared<PlaySpriteAnimation>(balloon, "idle", 0),
                              std::make_shared<PlaySoundClip>(balloon, 0)});

  auto keloTap = std::make_shared<TapAction>(kelowisp);
  keloTap->SetIsOneTime(false);
  keloTap->SetIsMainAction(true);
  RegisterAction(
      keloTap,
      {std::make_shared<ComponentLambda<engine::Transform, Vector3>>(kelowisp, setScale,
                                                                     Vector3(0.72f, 0.9f, 1)),
       std::make_shared<ComponentLambda<Scene01KeloTapStretch>>(
           kelowisp, [](Scene01KeloTapStretch* stretch) {
             // The squash listed before this leaves x at 0.72, below the default targetScale of 1.
             // With x already at the target, Update would just disable the component again.
             if (stretch) stretch->SetEnabled(true);
           }),
       std::make_shared<PlaySoundClip>(kelowisp, 0)});

  auto keloStretch = std::make_shared<Scene01SwipeAction>(kelowisp, SwipeDirection::Down);
  keloStretch->SetIsOneTime(false);
  RegisterAction(keloStretch, {std::make_shared<ComponentLambda<engine::Transform, Vector3>>(
                                  kelowisp, setScale, Vector3(0.72f, 0.9f, 1))});

  auto wakeUp = std::make_shared<SwipeAction>(kelowisp, SwipeDirection::Down);
  wakeUp->SetIsMainAction(true);
  wakeUp->SetSpeechRecognitionKeys(std::vector<std::string>{"kelowisp", "zibbo"});
  auto wakeAid = std::make_shared<AidConfiguration>(kelowisp, 12);
  wakeAid->SetOffset(Vector3(40, 200, 0));
  wakeUp->SetAidConfiguration(wakeAid);
  RegisterAction(
      wakeUp,
      {std::make_shared<PlaySpriteAnimation>(zibbo, "wakeup", 0.95f),
       std::make_shared<PlaySpriteAnimation>(kelowisp, "wakeup", 0),
       std::make_shared<StopSoundClip>(zibbo, 0), std::make_shared<PlaySoundClip>(falling, 0),
       std::make_shared<PlayEndSceneSoundClip>(2),
       std::make_shared<DeactivateActions>(
           std::vector<ActionProvider>{Provide(zibboDream), Provide(keloStretch)}),
       std::make_shared<ActivateActions>(std::vector<ActionProvider>{ByName("ChangeScene")}),
       std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter, 0)});

  // Registered inactive: the 6.5 second change of scene belongs to the wake-up, which refers to it
  // by this name because the object does not exist yet when wakeUp is built. The two strings must
  // stay equal.
  auto changeScene = std::make_shared<DelayedAction>(6.5f);
  changeScene->SetName("ChangeScene");
  changeScene->SetIsActive(false);
  RegisterAction(changeScene,
                 {std::make_shared<GoToNextScene>(GoToNextScene::Targets{zibbo, kelowisp})});
}

bool Scene01SwipeAction::CheckAction(const engine::Vector2& start, const engine::Vector2& end,
                                     bool swipeEnded) {
  if (!LiesOnBoxCollider(target.get(), start)) return false;
  // The squash reaction is looked up on the first check, since reactions are attached after
  // construction. The pointer does not own it; the reactions list does. With several matching
  // reactions the last one is kept.
  if (!stretchKelowisp)
    for (int32_t i = 0; i < reactions.size; ++i)
      if (auto* squash = dynamic_cast<Squash*>(reactions[i].get())) stretchKelowisp = squash;
  const float dy = end.y - start.y;
  const float dx = end.x - start.x;
  bool matches = false;
  switch (direction) {
    case SwipeDirection::Up:
      matches = dy > 0;
      break;
    case SwipeDirection::Down:
      matches = dy < 0;
      break;
    case SwipeDirection::Left:
      matches = dx < 0;
      break;
    case SwipeDirection::Right:
      matches = dx > 0;
      break;
    default:
      break;
  }
  const Vector3 rest(1, 1, 1);
  // The end of the swipe is handled before the direction, so lifting the finger restores the rest
  // scale even after a slide the wrong way.
  if (swipeEnded) {
    if (stretchKelowisp) stretchKelowisp->SetParameter(rest);
    ExecuteReactions();
    return true;
  }
  if (matches) {
    // A tenth of the screen height, in whole pixels; a screen under ten pixels tall gives
    // the whole squash at once rather than a division by zero.
    const float h = static_cast<float>(engine::Screen::height() / 10);
    // On a screen 1080 high h is 108, so a slide of 54 gives m = 0.5 and a scale of (0.9, 0.95,
    // 1). From 108 on, m stays at 1 and the scale at (0.8, 0.9, 1).
    const float m = h > 0 ? std::min(1.0f, std::fabs(dy) / h) : 1.0f;
    if (stretchKelowisp) stretchKelowisp->SetParameter(Vector3(1 - 0.2f * m, 1 - 0.1f * m, 1));
    ExecuteReactions();
    return true;
  }
  // The finger has slid back past its start. The rest scale is applied once; further checks find
  // it already set and return false without running the reactions.
  if (stretchKelowisp && !(stretchKelowisp->Parameter() == rest)) {
    stretchKelowisp->SetParameter(rest);
    ExecuteReactions();
    return true;
  }
  return false;
}

void Scene01KeloTapStretch::Update() {
  engine::Transform& t = transform();
  float x = t.localScale().x;
  if (x < targetScale) {
    // Aiming at 1.05 times the target lets x pass the target in finite time, since a tenth of the
    // remaining gap never closes it. From 0.72 with target 1 the next values are 0.753 and 0.7827,
    // and x passes 1 on the 18th frame, by less than 0.005.
    x = x + (1.05f * targetScale - x) * 0.1f;
    t.SetLocalScale(Vector3(x, x, 1));
  } else {
    SetEnabled(false);
  }
}
