/*
 * Builds the tap, drag, delay and condition actions of two scenes and runs the frame-by-frame
 * motion of their figures. RegisterActions looks up the scene objects, then registers triggers
 * with lists of reactions; triggers refer to each other by name, and one that starts inactive
 * waits until a reaction arms it. In the first scene the tower's taps raise a counter that a
 * condition watches; in the second a condition measures how far the clouds are from their
 * outlines. The glow and the lift run as routines behind a running flag, while the shrinking pair
 * and the bobbing cloud work in Update.
 */
#include "episodes/episode01/scene05_06.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "episodes/episode01/episode01_support.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/drag_reactions.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;
using episode01::FindInScene;

namespace {
std::shared_ptr<ActivateActions> Activate(std::vector<ActionProvider> actions) {
  return std::make_shared<ActivateActions>(std::move(actions));
}
std::shared_ptr<DeactivateActions> Deactivate(std::vector<ActionProvider> actions) {
  return std::make_shared<DeactivateActions>(std::move(actions));
}
// Does nothing for a null object or one without an AudioSource, so the lambdas below can pass on
// whatever their references hold.
void PlaySound(SceneObject* object) {
  if (!object) return;
  if (auto* source = object->GetComponent<engine::AudioSource>()) source->Play();
}
}  // namespace

// ---- scene 05

void Scene05_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.InteractivityBonus.SetDefaultValue(2);
  s.InteractivityBonus.MapIndex(2, 3);
  s.RecognitionBonus.SetDefaultValue(3);
  s.RecognitionBonus.MapIndex(2, 8);
  s.CoordinationMinDuration.SetDefaultValue(10);
  s.CoordinationMinDuration.MapIndex(2, 20);
  s.CoordinationMaxDuration.SetDefaultValue(45);
  s.CoordinationMaxDuration.MapIndex(2, 60);
}

void Scene05_Manager::RegisterActions() {
  // A lookup may yield null, so the code below tests an object before it reads a component or a
  // name from it.
  SceneObject* birds = FindInScene(*this, "Birds");
  SceneObject* leaves = FindInScene(*this, "leaves");
  SceneObject* yellowBird = FindInScene(*this, "yellowbird");
  SceneObject* tower = FindInScene(*this, "tower");
  SceneObject* glow = FindInScene(*this, "whiteFade");

  // The leaves accept no tap until this opening delay has passed, because it is the reaction here
  // that arms ActivateBirds. That action is registered further down, so the two strings must stay
  // equal.
  RegisterAction(std::make_shared<DelayedAction>(2.0f),
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit, 0),
                  std::make_shared<PlaySpriteAnimation>(leaves, "move", 0),
                  Activate({ByName("ActivateBirds")})});

  auto birdsAway = std::make_shared<TapAction>(leaves);
  birdsAway->SetName("ActivateBirds");
  birdsAway->SetIsActive(false);
  RegisterAction(birdsAway, {std::make_shared<PlaySpriteAnimation>(leaves, "move", 0),
                             std::make_shared<PlaySoundClip>(birds, 0),
                             std::make_shared<PlayLegacyAnimation>(birds, "Exit", 0)});

  // The bird's tap and its wait arm each other by name: a tap starts the 1.5 second wait, and the
  // end of the wait makes the bird tappable again.
  auto fly = std::make_shared<TapAction>(yellowBird);
  fly->SetName("YellowBirdFly");
  RegisterAction(fly, {std::make_shared<PlaySpriteAnimation>(yellowBird, "fly", 0),
                       std::make_shared<PlaySoundClip>(yellowBird, 0),
                       Activate({ByName("YellowBirdFlyWait")})});
  auto flyWait = std::make_shared<DelayedAction>(1.5f);
  flyWait->SetName("YellowBirdFlyWait");
  flyWait->SetIsActive(false);
  RegisterAction(flyWait, {Activate({ByName("YellowBirdFly")})});

  auto blink = std::make_shared<TapAction>(tower);
  blink->SetName("TowerBlink");
  blink->SetIsMainAction(true);
  blink->SetAidConfiguration(std::make_shared<AidConfiguration>(tower, 3, false));
  // The tower follows the same pattern as the bird, with a wait of one second. The reactivation is
  // armed by the tap itself, whatever the glow is doing at that moment.
  RegisterAction(blink, {std::make_shared<PlaySoundClip>(tower, 0),
                         std::make_shared<ComponentLambda<Scene05FadeGrowth>>(
                             glow,
                             [this](Scene05FadeGrowth* g) {
                               // Without the glow component the tap is not counted, and the
                               // condition that ends the scene waits for the count to reach 3.
                               if (!g) return;
                               // The count still holds the number of earlier taps here, so the
                               // taps aim for scale 4, then 8, then 50. The last one also sets a
                               // duration of 2, which makes its rate 25 scale units a second.
                               if (towerClickCount == 0) {
                                 g->desiredScale = 4;
                               } else if (towerClickCount == 1) {
                                 g->desiredScale = 8;
                               } else {
                                 g->duration = 2;
                                 g->desiredScale = 50;
                               }
                               // The targets are set before this call because the routine reads
                               // them as it runs. If a glow is still running, the call starts
                               // nothing, but the new values reach the running one.
                               g->TriggerGrowAnimation();
                               ++towerClickCount;
                             }),
                         Activate({ByName("TowerBlinkReactivation")})});
  auto rearm = std::make_shared<DelayedAction>(1.0f);
  rearm->SetName("TowerBlinkReactivation");
  rearm->SetIsActive(false);
  RegisterAction(rearm, {Activate({ByName("TowerBlink")})});

  Ref<engine::Behaviour> host(tower ? tower->GetComponent<SpriteStripRenderer>() : nullptr);
  RegisterAction(
      std::make_shared<ConditionAction>([this] { return towerClickCount == 3; }, 0.5f, host),
      {Deactivate({ByName("TowerBlink")}), std::make_shared<PlayEndSceneSoundClip>(0),
       std::make_shared<GoToNextScene>(GoToNextScene::Targets{tower, yellowBird})});
}

void Scene05FadeGrowth::TriggerGrowAnimation() {
  // Two routines at once would both write the same scale, so the flag lets a single one through
  // until the routine clears it.
  if (isActive) return;
  isActive = true;
  StartRoutine(GrowAnimation());
}

engine::Routine Scene05FadeGrowth::GrowAnimation() {
  engine::Transform& t = transform();
  // Scale change for one frame, proportional to the frame time, so growing from 0 to desiredScale
  // takes about duration seconds at any frame rate. With desiredScale 4 and duration 1, a frame of
  // 0.02 seconds adds 0.08. A duration of zero or less covers the whole distance in one step and
  // avoids the division.
  auto step = [this] {
    return duration > 0 ? engine::Time::deltaTime() * desiredScale / duration : desiredScale;
  };
  // Only x is tested, since y takes the same steps. The last step may overshoot desiredScale by
  // less than one step.
  while (t.localScale().x < desiredScale) {
    Vector3 s = t.localScale();
    const float d = step();
    t.SetLocalScale(Vector3(s.x + d, s.y + d, s.z));
    co_await engine::NextFrame();
  }
  co_await engine::Seconds(keepTime);
  // The way back can also overshoot, below startScale; the fixed scale set after the loop removes
  // that remainder.
  while (t.localScale().x > startScale) {
    Vector3 s = t.localScale();
    const float d = step();
    t.SetLocalScale(Vector3(s.x - d, s.y - d, s.z));
    co_await engine::NextFrame();
  }
  // The glow has no children, so its flat z scale reaches nothing.
  t.SetLocalScale(Vector3(startScale, startScale, 0));
  isActive = false;
}

// Shrinks the pair in place, blinks it over to secondStepPosition, then shrinks it further while
// it flies off. The blink overlaps both steps: its first half runs during First, its second half
// during Second.
void Scene05ZibboAndKelo::Update() {
  engine::Transform& t = transform();
  const float now = engine::Time::time();
  if (isFading) {
    const float f = secondStepWaitTime > 0 ? (now - secondStepTime) / secondStepWaitTime : 1;
    if (f >= 1) {
      isFading = false;
    } else {
      // The alpha falls from 1 to 0 and climbs again: f 0 gives 1, 0.25 gives 0.5, 0.5 gives 0 and
      // 0.75 gives 0.5. The jump therefore falls at the moment the pair is invisible.
      for (SpriteStripRenderer* r : GetComponentsInChildren<SpriteStripRenderer>())
        r->tint.a = 2 * std::fabs(f - 0.5f);
      // This holds for each remaining frame of the blink, not just one, so scale and position are
      // put back every time. The pair stays within one step of secondStepPosition until the blink
      // is over, and only then really flies.
      if (f >= 0.5f) {
        step = Step::Second;
        t.SetLocalScale(Vector3(0.9f * firstStep, 0.9f * firstStep, t.localScale().z));
        t.SetPosition(secondStepPosition);
      }
    }
  }
  // Read after the blink block, because the jump may just have replaced the scale.
  Vector3 s = t.localScale();
  if (step == Step::First) {
    t.SetLocalScale(Vector3(s.x - speed, s.y - speed, s.z));
    // s.x - speed is the scale just set. The isFading test keeps the start time from being reset
    // and the speed from being divided again while First goes on during the first half of the
    // blink.
    if (s.x - speed < firstStep && !isFading) {
      isFading = true;
      secondStepTime = now;
      speed = speed / 6;
    }
  } else if (step == Step::Second) {
    t.SetLocalScale(Vector3(s.x - speed, s.y - speed, s.z));
    // Movement is tied to the shrink speed. With the default 0.01 divided by 6, a frame moves the
    // pair 0.5 right and 1.33 up; going from 0.405 to 0.05 takes about 213 frames.
    t.SetPosition(t.position() + Vector3(300 * speed, 800 * speed, 0));
    if (s.x - speed < secondStep) engine::Destroy(&sceneObject());
  }
}

// ---- scene 06

void Scene06_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  s.InteractivityBonus.SetDefaultValue(0);
  s.InteractivityBonus.MapIndex(2, 2);
  s.RecognitionBonus.SetDefaultValue(1);
  s.RecognitionBonus.MapIndex(2, 3);
  s.CoordinationMinDuration.SetDefaultValue(8);
  s.CoordinationMinDuration.MapIndex(2, 20);
  s.CoordinationMaxDuration.SetDefaultValue(35);
  s.CoordinationMaxDuration.MapIndex(2, 70);
}

void Scene06_Manager::RegisterActions() {
  SceneObject* zibbo = FindInScene(*this, "zibbo");
  SceneObject* kelowisp = FindInScene(*this, "kelowisp");
  SceneObject* signboard = FindInScene(*this, "signboard");
  SceneObject* liftGroup = FindInScene(*this, "LiftUpGroup");
  SceneObject* yellowCloud = FindInScene(*this, "cloudsyellow");
  // The two lists run in parallel: index i of outlines is the goal for index i of clouds. Null
  // entries are kept so that the indices still match.
  std::vector<Ref<SceneObject>> clouds, outlines;
  for (const char* name : {"cloudsrose", "cloudsorange", "cloudsblue"}) {
    clouds.push_back(FindInScene(*this, name));
    outlines.push_back(FindInScene(*this, std::string(name) + "outline"));
  }
  const float minimumDist = 10;
  SceneObject* dragStartSound = FindInScene(*this, "DragStartSound");
  Ref<SceneObject> dropSuccessSound(FindInScene(*this, "DropSuccessSound"));
  SceneObject* dropSound = FindInScene(*this, "DropSound");

  // The bands are in from the first frame.
  ManageCinemaBands(CinemaBandsAnimation::Enter, 0).Execute(nullptr);

  RegisterAction(std::make_shared<DelayedAction>(2.0f),
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit, 0)});

  auto sign = std::make_shared<TapAction>(signboard);
  sign->SetIsOneTime(false);
  Ref<SceneObject> signRef(signboard);
  // Any animation other than "off" switches to "off", so the sign toggles whatever it was showing
  // before.
  RegisterAction(sign, {std::make_shared<ComponentLambda<SpriteAnimator>>(
                           signboard, [signRef](SpriteAnimator* animator) {
                             if (!animator) return;
                             PlaySound(signRef.get());
                             animator->PlayAnimation(
                                 animator->CurrentAnimationName() == "off" ? "on" : "off", false);
                           })});

  // Each cloud gets three linked actions. The start of a drag arms move and end; the end disarms
  // move and arms the start again, so a cloud dropped in the wrong place can be picked up once
  // more.
  for (size_t i = 0; i < clouds.size(); ++i) {
    SceneObject* cloud = clouds[i].get();
    const std::string n = cloud ? cloud->name : "cloud";
    auto start = std::make_shared<DragStartAction>(cloud);
    start->SetName(n + "DragStart");
    start->SetIsMainAction(true);
    start->SetAidConfiguration(std::make_shared<AidConfiguration>(cloud, 5));
    auto move = std::make_shared<DragMoveAction>();
    move->SetName(n + "DragMove");
    move->SetIsOneTime(false);
    move->SetIsActive(false);
    auto end = std::make_shared<DragEndAction>();
    end->SetName(n + "DragEnd");
    end->SetIsActive(false);
    // The distance check is suspended while a cloud is carried, so passing over the outline does
    // not count as placing it.
    RegisterAction(start, {Activate({ByName(n + "DragMove"), ByName(n + "DragEnd")}),
                           std::make_shared<PlaySoundClip>(dragStartSound, 0),
                           Deactivate({ByName("CheckCondition")})});
    RegisterAction(move, {std::make_shared<FollowDrag>(cloud, start)});
    // The snap is listed before the check is armed again, so that the check measures the cloud
    // where it was finally dropped.
    RegisterAction(end, {Deactivate({ByName(n + "DragMove")}),
                         std::make_shared<SnapOnDragEnd>(cloud, outlines[i].get(), 60.0f),
                         std::make_shared<PlaySoundClip>(dropSound, 0),
                         Activate({ByName(n + "DragStart"), ByName("CheckCondition")})});
  }

  Ref<engine::Behaviour> host(zibbo ? zibbo->GetComponent<SpriteStripRenderer>() : nullptr);
  // More than a test: it also locks each cloud that has arrived. A missing or distant cloud skips
  // ahead instead of returning, so the others are still examined and locked on the same pass.
  auto placed = [this, clouds, outlines, minimumDist, dropSuccessSound] {
    bool all = true;
    for (size_t i = 0; i < clouds.size(); ++i) {
      if (!clouds[i] || !outlines[i]) {
        all = false;
        continue;
      }
      const float d = (clouds[i]->transform().position() - outlines[i]->transform().position()).magnitude();
      // A distance of exactly 10 counts as placed; 10.5 does not.
      if (d > minimumDist) {
        all = false;
        continue;
      }
      std::shared_ptr<SceneActionBase> start = GetActionByName(clouds[i]->name + "DragStart");
      // An active start means this cloud has not been locked since its last drop. Switching it off
      // stops further drags and keeps the sound from repeating on later passes.
      if (start && start->IsActive()) {
        PlaySound(dropSuccessSound.get());
        start->SetIsActive(false);
      }
    }
    return all;
  };
  auto check = std::make_shared<ConditionAction>(placed, 0.5f, host);
  check->SetName("CheckCondition");
  Ref<SceneObject> yellowRef(yellowCloud);
  // These names are put together from the cloud objects' names in the loop above, so renaming a
  // cloud means changing them here too.
  RegisterAction(check,
                 {Deactivate({ByName("cloudsroseDragStart")}),
                  Deactivate({ByName("cloudsorangeDragStart")}),
                  Deactivate({ByName("cloudsblueDragStart")}), Activate({ByName("Ending")}),
                  std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter, 0),
                  std::make_shared<PlaySpriteAnimation>(zibbo, "jump", 0),
                  std::make_shared<ComponentLambda<Scene06TamselSignFloat>>(
                      yellowCloud,
                      [](Scene06TamselSignFloat* bob) {
                        // Zero amplitude puts the cloud at its start position while the component
                        // goes on running.
                        if (bob) bob->amplitude = 0;
                      }),
                  std::make_shared<PlayEndSceneSoundClip>(0),
                  std::make_shared<PlaySpriteAnimation>(kelowisp, "jump", 0)});

  auto zibboTap = std::make_shared<TapAction>(zibbo);
  zibboTap->SetName("ZibboTap");
  zibboTap->SetIsOneTime(false);
  RegisterAction(zibboTap, {std::make_shared<PlaySoundClip>(zibbo, 0)});
  auto keloTap = std::make_shared<TapAction>(kelowisp);
  keloTap->SetName("KeloTap");
  keloTap->SetIsOneTime(false);
  RegisterAction(keloTap, {std::make_shared<PlaySoundClip>(kelowisp, 0)});

  // The ending is a chain: the condition arms this delay of 5 seconds, which starts the lift and
  // arms NextScene, which changes scene 2 seconds later.
  auto ending = std::make_shared<DelayedAction>(5.0f);
  ending->SetName("Ending");
  ending->SetIsActive(false);
  RegisterAction(ending, {std::make_shared<ComponentLambda<Scene06TamselSignFloat>>(
                              yellowCloud,
                              [](Scene06TamselSignFloat* bob) {
                                // Even at amplitude zero the bob writes the local position every
                                // frame, so it is switched off before the lift starts.
                                if (bob) bob->SetEnabled(false);
                              }),
                          std::make_shared<ComponentLambda<Scene06ZibboAndKeloLiftUp>>(
                              liftGroup,
                              [](Scene06ZibboAndKeloLiftUp* lift) {
                                if (lift) lift->TriggerLiftUpAnimation();
                              }),
                          Activate({ByName("NextScene")})});
  auto next = std::make_shared<DelayedAction>(2.0f);
  next->SetName("NextScene");
  next->SetIsActive(false);
  RegisterAction(next, {std::make_shared<GoToNextScene>(
                           GoToNextScene::Targets{zibbo, kelowisp, yellowCloud})});
}

void Scene06TamselSignFloat::Start() {
  startPosition = transform().localPosition();
}

// The offset is added to the stored start position rather than to the current one, so rounding
// cannot make the cloud drift. With the defaults it peaks 30 units up when the sine's argument is
// about 1.57, and one cycle takes about 6.28 seconds.
void Scene06TamselSignFloat::Update() {
  transform().SetLocalPosition(
      startPosition + Vector3(0, std::sin(engine::Time::time() * duration) * amplitude, 0));
}

void Scene06ZibboAndKeloLiftUp::TriggerLiftUpAnimation() {
  if (isActive) return;
  // Taken anew for each lift, because both the check below and the routine measure the dip from
  // it.
  startY = transform().position().y;
  // A rise that cannot reach its height would never end.
  if (desiredY <= 0 || desiredY <= startY - 30) {
    engine::Log::Error("The lift cannot rise to y " + std::to_string(desiredY) + " from y " +
                           std::to_string(startY) + "; it only dips.",
                       this);
  }
  isActive = true;
  StartRoutine(LiftUpAnimation());
}

// Dips, then rises at desiredY / duration units a second. From y 100 with desiredY 700 and
// duration 2, it drops to 70 in 0.2 seconds, then climbs 630 units at 350 a second in 1.8 seconds.
engine::Routine Scene06ZibboAndKeloLiftUp::LiftUpAnimation() {
  engine::Transform& t = transform();
  const float bottom = startY - 30;
  const float dipSeconds = 0.1f * duration;
  // Down by 30 units in a tenth of the duration, from wherever the group stands.
  while (t.position().y > bottom) {
    Vector3 p = t.position();
    p.y -= dipSeconds > 0 ? engine::Time::deltaTime() * 30 / dipSeconds : 30;
    t.SetPosition(p);
    co_await engine::NextFrame();
  }
  // The rise step is proportional to desiredY, so a target of zero or less would never move the
  // group up. A target between the bottom and the start is fine: from 100, a target of 80 dips to
  // 70 and returns to 80.
  if (desiredY > 0 && desiredY > bottom) {
    while (t.position().y < desiredY) {
      Vector3 p = t.position();
      p.y += duration > 0 ? engine::Time::deltaTime() * desiredY / duration : desiredY;
      t.SetPosition(p);
      co_await engine::NextFrame();
    }
  }
  isActive = false;
}
