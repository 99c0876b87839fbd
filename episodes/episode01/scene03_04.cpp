/*
 * Runs scene 03 and both parts of scene 04 by chaining named actions that switch one another on
 * and off. Scene 03 is a plain chain of two taps. Part 1 of scene 04 loops between a tap and a
 * delayed lick until lickCount reaches 3. Part 2 keeps the pair's progress in xAdvance, which the
 * Advancing and GoAway routines raise and the position helpers turn into a place on screen.
 * Scene04p2Parallax scrolls its object on its own and replaces it with a copy before it is
 * destroyed.
 */
#include "episodes/episode01/scene03_04.h"

#include "engine/core/instantiate.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/time/time.h"
#include "episodes/episode01/episode01_support.h"
#include "frame/screen_helper.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;
using episode01::FindInScene;

namespace {
// Moves by an offset and keeps z, so the drawing depth does not change. A null object is ignored,
// which lets callers pass a lookup result unchecked.
void Shift(SceneObject* object, float dx, float dy) {
  if (!object) return;
  Vector3 p = object->transform().position();
  object->transform().SetPosition(Vector3(p.x + dx, p.y + dy, p.z));
}
std::shared_ptr<ActivateActions> Activate(std::vector<ActionProvider> actions) {
  return std::make_shared<ActivateActions>(std::move(actions));
}
std::shared_ptr<DeactivateActions> Deactivate(std::vector<ActionProvider> actions) {
  return std::make_shared<DeactivateActions>(std::move(actions));
}
}  // namespace

// ---- scene 03

void Scene03_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.InteractivityBonus.SetDefaultValue(0);
  s.InteractivityBonus.MapIndex(2, 2);
  s.RecognitionBonus.SetDefaultValue(0);
  s.CoordinationMinDuration.SetDefaultValue(10);
  s.CoordinationMinDuration.MapIndex(2, 20);
  s.CoordinationMaxDuration.SetDefaultValue(30);
  s.CoordinationMaxDuration.MapIndex(2, 40);
}

void Scene03_Manager::RegisterActions() {
  SceneObject* zibbo = FindInScene(*this, "zibbo");
  SceneObject* balloon = FindInScene(*this, "balloon");
  // On a 4:3 screen both objects move down by the same 145 units, which keeps the balloon in place
  // relative to Zibbo. The shift comes before the actions are built.
  if (ScreenHelper::GetAspectRatio() == ScreenHelper::_4_over_3) {
    Shift(zibbo, 0, -145);
    Shift(balloon, 0, -145);
  }

  auto zibboTap = std::make_shared<TapAction>(zibbo);
  zibboTap->SetIsMainAction(true);
  auto zibboHint = std::make_shared<AidConfiguration>(zibbo, 5);
  zibboHint->SetOffset(Vector3(30, 0, 0));
  zibboTap->SetAidConfiguration(zibboHint);
  RegisterAction(zibboTap,
                 {std::make_shared<ComponentLambda<SpriteStripRenderer, bool>>(
                      balloon,
                      [](SpriteStripRenderer* r, bool show) {
                        if (r) r->SetEnabled(show);
                      },
                      true),
                  std::make_shared<PlaySoundClip>(zibbo, 0),
                  std::make_shared<PlaySpriteAnimation>(zibbo, "think_start", 0),
                  Activate({ByName("BalloonTap")})});

  auto balloonTap = std::make_shared<TapAction>(balloon);
  balloonTap->SetName("BalloonTap");
  balloonTap->SetIsMainAction(true);
  // The balloon's tap stays off until Zibbo's tap shows the balloon and activates it by name, so
  // the scene cannot be left before the balloon appears.
  balloonTap->SetIsActive(false);
  balloonTap->SetAidConfiguration(std::make_shared<AidConfiguration>(balloon, 5));
  RegisterAction(balloonTap, {std::make_shared<PlaySoundClip>(balloon, 0),
                              std::make_shared<GoToNextScene>(GoToNextScene::Targets{zibbo, balloon})});
}

// ---- scene 04, part 1

void Scene04p1_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.InteractivityBonus.SetDefaultValue(0);
  s.InteractivityBonus.MapIndex(2, 2);
  s.RecognitionBonus.SetDefaultValue(0);
  s.CoordinationMinDuration.SetDefaultValue(10);
  s.CoordinationMinDuration.MapIndex(2, 25);
  s.CoordinationMaxDuration.SetDefaultValue(45);
  s.CoordinationMaxDuration.MapIndex(2, 60);
}

void Scene04p1_Manager::RegisterActions() {
  SceneObject* kelowisp = FindInScene(*this, "kelowisp");
  SceneObject* stain = FindInScene(*this, "stain");
  // The same shift for both keeps the distance between Kelowisp and the stain, which the lick
  // animation plays across.
  if (ScreenHelper::Is_19_over_9()) {
    Shift(kelowisp, -155, 0);
    Shift(stain, -155, 0);
  }

  auto keloTap = std::make_shared<TapAction>(kelowisp);
  keloTap->SetName("KelowispTap");
  keloTap->SetIsMainAction(true);
  keloTap->SetSpeechRecognitionKeys(std::vector<std::string>{"kelowisp"});
  auto keloHint = std::make_shared<AidConfiguration>(kelowisp, 5);
  keloHint->SetOffset(Vector3(80, -110, 0));
  keloTap->SetAidConfiguration(keloHint);
  // Kelowisp and the stain start the same lick. Each tap turns the other off, and the delayed Lick
  // action turns both on again, so the second object cannot start a lick on top of the first.
  RegisterAction(keloTap, {std::make_shared<PlaySpriteAnimation>(kelowisp, "lick", 0),
                           std::make_shared<StopSoundClip>(kelowisp, 0),
                           Deactivate({ByName("StainTap")}),
                           Activate({ByName("Lick"), ByName("LickSound")})});

  auto stainTap = std::make_shared<TapAction>(stain);
  stainTap->SetName("StainTap");
  stainTap->SetIsMainAction(true);
  RegisterAction(stainTap, {std::make_shared<PlaySpriteAnimation>(kelowisp, "lick", 0),
                            std::make_shared<StopSoundClip>(kelowisp, 0),
                            Deactivate({ByName("KelowispTap")}),
                            Activate({ByName("Lick"), ByName("LickSound")})});

  auto lickSound = std::make_shared<DelayedAction>(1.0f);
  lickSound->SetName("LickSound");
  lickSound->SetIsActive(false);
  RegisterAction(lickSound, {std::make_shared<PlaySoundClip>(stain, 0)});

  auto curious = std::make_shared<DelayedAction>(1.1f);
  curious->SetName("CuriousSound");
  curious->SetIsActive(false);
  RegisterAction(curious, {std::make_shared<PlaySoundClip>(kelowisp, 0)});

  // Lick fires 0.3 seconds after LickSound, as both are activated by the same tap with delays of
  // 1.3 and 1.0 seconds. The stain therefore shrinks just after its sound starts.
  auto lick = std::make_shared<DelayedAction>(1.3f);
  lick->SetName("Lick");
  lick->SetIsActive(false);
  RegisterAction(lick, {std::make_shared<ComponentLambda<engine::Transform, float>>(
                            stain,
                            [](engine::Transform* t, float by) {
                              // Each lick takes 0.25 off every axis. A stain that starts at scale
                              // 1 goes to 0.75, 0.5 and 0.25, so it is still visible when the
                              // third lick ends the scene.
                              if (t) t->SetLocalScale(t->localScale() - Vector3(1, 1, 1) * by);
                            },
                            0.25f),
                        std::make_shared<SimpleLambda>([this] { ++lickCount; }),
                        Activate({ByName("KelowispTap"), ByName("StainTap"), ByName("CuriousSound")})});

  // The condition is hosted by Kelowisp's renderer; a missing Kelowisp gives an empty reference
  // instead of a null dereference.
  Ref<engine::Behaviour> host(kelowisp ? kelowisp->GetComponent<SpriteStripRenderer>() : nullptr);
  // The third Lick has just activated both taps again, so this ending has to turn them off along
  // with Lick itself, or another lick could start during the fade.
  RegisterAction(std::make_shared<ConditionAction>([this] { return lickCount == 3; }, 0.5f, host),
                 {std::make_shared<StopSoundClip>(kelowisp, 0),
                  Deactivate({ByName("Lick"), ByName("KelowispTap"), ByName("StainTap")}),
                  std::make_shared<PlayEndSceneSoundClip>(0),
                  std::make_shared<GoToNextScene>(GoToNextScene::Targets{kelowisp, stain})});
}

// ---- scene 04, part 2

void Scene04p2_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.InteractivityBonus.SetDefaultValue(2);
  s.InteractivityBonus.MapIndex(2, 4);
  s.RecognitionBonus.SetDefaultValue(0);
  s.CoordinationMinDuration.SetDefaultValue(10);
  s.CoordinationMinDuration.MapIndex(2, 20);
  s.CoordinationMaxDuration.SetDefaultValue(45);
  s.CoordinationMaxDuration.MapIndex(2, 60);
}

// Riding and walking share the start and the advance and differ by offset alone, so changing pose
// moves the pair by offset without losing progress.
Vector3 Scene04p2_Manager::RidingPosition() const {
  return startPosition + offset + Vector3(xAdvance, 0, 0);
}

Vector3 Scene04p2_Manager::WalkingPosition() const {
  return startPosition + Vector3(xAdvance, 0, 0);
}

void Scene04p2_Manager::RegisterActions() {
  SceneObject* pair = FindInScene(*this, "zibboandkelo");
  SceneObject* running = FindInScene(*this, "runningSound");
  SceneObject* dismount = FindInScene(*this, "dismountSound");
  // Everything below depends on the pair, so without it no action is registered.
  if (!pair) return;
  // Both position helpers build on startPosition, so it must be stored before the Advancing
  // routine starts.
  startPosition = pair->transform().position();
  auto* pairRenderer = pair->GetComponent<SpriteStripRenderer>();
  if (pairRenderer) pairRenderer->StartRoutine(Advancing(pair));

  // The position is computed when the reaction runs, so it includes the xAdvance reached by then.
  // The lambdas hold a bare this and are valid only while the manager lives.
  auto place = [this](bool riding) {
    return [this, riding](engine::Transform* t) {
      if (t) t->SetPosition(riding ? RidingPosition() : WalkingPosition());
    };
  };

  auto tap = std::make_shared<TapAction>(pair);
  tap->SetName("Tap");
  tap->SetIsMainAction(true);
  tap->SetIsOneTime(false);
  auto hint = std::make_shared<AidConfiguration>(pair, 10);
  hint->SetOffset(Vector3(-120, -130, 0));
  tap->SetAidConfiguration(hint);
  auto ride = std::make_shared<PlaySpriteAnimation>(pair, "ride", 0);
  // The tap can repeat while the pair is already riding, so the ride animation and the running
  // sound both carry this flag, while the tap time is renewed on every tap.
  ride->SkipIfAlreadyPlayed = true;
  auto runningSound = std::make_shared<PlaySoundClip>(running, 0);
  runningSound->SkipIfAlreadyPlayed = true;
  // The tap time is stored in a reaction listed before WalkAgainCheck is activated, so that the
  // check measures from this tap and not from an older one.
  RegisterAction(tap, {std::make_shared<SimpleLambda>([this] {
                         lastTapTime = engine::Time::time();
                         isAdvancing = true;
                       }),
                       std::make_shared<ComponentLambda<engine::Transform>>(pair, place(true)),
                       ride, runningSound, Activate({ByName("WalkAgainCheck")})});

  auto walkAgain = std::make_shared<ConditionAction>([this] {
    // Zero means that no tap is pending. With taps at 5.0 and 5.8 seconds the check succeeds just
    // after 6.8, and resetting to zero keeps it from succeeding again until another tap.
    if (lastTapTime == 0) return false;
    if (engine::Time::time() - lastTapTime > 1) {
      lastTapTime = 0;
      return true;
    }
    return false;
  });
  walkAgain->SetName("WalkAgainCheck");
  walkAgain->SetIsActive(false);
  auto walk = std::make_shared<PlaySpriteAnimation>(pair, "walk", 0);
  walk->SkipIfAlreadyPlayed = true;
  RegisterAction(walkAgain, {std::make_shared<ComponentLambda<engine::Transform>>(pair, place(false)),
                             std::make_shared<SimpleLambda>([this] { isAdvancing = false; }),
                             walk, std::make_shared<StopSoundClip>(running, 0),
                             std::make_shared<PlaySoundClip>(dismount, 0)});

  Ref<SceneObject> pairRef(pair);
  // Advancing adds 100 units per second, so passing 450 takes about 4.5 seconds of riding in
  // total; time spent walking adds nothing.
  auto endCheck = std::make_shared<ConditionAction>([this] { return xAdvance > 450; });
  endCheck->SetName("EndCheck");
  RegisterAction(endCheck, {std::make_shared<ComponentLambda<engine::Transform>>(pair, place(false)),
                            Deactivate({ByName("Tap"), ByName("WalkAgainCheck")}),
                            std::make_shared<SimpleLambda>([this, pairRef] {
                              if (!pairRef) return;
                              if (auto* r = pairRef->GetComponent<SpriteStripRenderer>())
                                r->StartRoutine(GoAway(pairRef));
                            }),
                            std::make_shared<SimpleLambda>([this] { exit = true; }),
                            std::make_shared<PlayEndSceneSoundClip>(0),
                            std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter, 0),
                            Activate({ByName("Ending")})});

  // GoAway covers the 750 units from 450 to 1200 at 900 per second, about 0.83 seconds, so the
  // pair has finished its run before this delay of 1.5 seconds ends.
  auto ending = std::make_shared<DelayedAction>(1.5f);
  ending->SetName("Ending");
  ending->SetIsActive(false);
  RegisterAction(ending, {std::make_shared<GoToNextScene>(GoToNextScene::Targets{pair})});
}

// The Ref is taken by value because a coroutine copies such parameters into its frame, where they
// survive each co_await. The loop tests it every frame and ends if the pair is gone.
engine::Routine Scene04p2_Manager::Advancing(Ref<SceneObject> pair) {
  while (!exit && pair) {
    if (isAdvancing) {
      pair->transform().SetPosition(RidingPosition());
      // A time scale of zero freezes the progress but not the loop, so riding resumes where it
      // stopped.
      if (engine::Time::timeScale() > 0) xAdvance += engine::Time::deltaTime() * 100;
    }
    co_await engine::NextFrame();
  }
}

// Continues from the xAdvance that Advancing reached, so the pair speeds up without a jump. The
// loop ends at 1200 or when the pair is gone.
engine::Routine Scene04p2_Manager::GoAway(Ref<SceneObject> pair) {
  while (pair && xAdvance < 1200) {
    pair->transform().SetPosition(RidingPosition());
    if (engine::Time::timeScale() > 0) xAdvance += engine::Time::deltaTime() * 900;
    co_await engine::NextFrame();
  }
}

void Scene04p2Parallax::Update() {
  engine::Transform& t = transform();
  Vector3 p = t.position();
  if (engine::Time::timeScale() > 0) {
    // speed is taken off once per call without regard to frame time: a speed of 2 at 60 updates
    // per second moves the object 120 units per second.
    p.x -= speed;
    t.SetPosition(p);
  }
  // The flag limits each object to one copy while it travels on from recreateX to destroyX;
  // without it every frame in between would add another.
  if (p.x < recreateX && !recreationDone) {
    recreationDone = true;
    SceneObject* copy = engine::Instantiate(sceneObject(), Vector3(startX, p.y, p.z),
                                            engine::Quaternion::identity(), t.parent());
    if (copy) copy->name = sceneObject().name;
  }
  // This test comes after the copying, so a step that crosses both limits at once still leaves a
  // copy behind.
  if (p.x < destroyX) engine::Destroy(&sceneObject());
}
