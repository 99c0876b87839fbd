/*
 * Registers two independent ampoule drags that share one completion check, together with room
 * panning and taps. RegisterAmpoule gives each ampoule its own start, move and end actions, whose
 * names are built from a prefix. Picking up either ampoule suspends the shared check and dropping
 * it resumes the check, which passes only when both are near their targets. The ending then blocks
 * further dragging, swaps the room for the happy picture and starts the timer to the next scene.
 * Beside this, a short routine prepares the x-ray overlay while the scene is starting.
 */
#include "episodes/episode01/scene10_manager.h"

#include <memory>

#include "engine/core/transform.h"
#include "episodes/episode01/scene_lookup.h"
#include "episodes/episode01/wide_room.h"
#include "frame/audio/audio_extensions.h"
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
using episode01::Configure;

namespace {
using Providers = std::vector<ActionProvider>;

// Moves by an offset and leaves y and z alone. Being relative, two calls with opposite values
// cancel out, which XRayFix depends on.
void Shift(SceneObject& o, float dx) {
  engine::Vector3 p = o.transform().position();
  o.transform().SetPosition(engine::Vector3(p.x + dx, p.y, p.z));
}
}  // namespace

// The eight values equal those of scene 09.
void Scene10_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  episode01::FillTables(s, 3, 7, 25, 90, 8, 10, 60, 180);
}

// Timeline: at 0 seconds the overlay moves 1000 units aside showing frame 14, at 1 second it
// changes to frame 0, and at 2 seconds it returns. An overlay at x 50 goes to 1050 and back to 50.
// The reference is taken by value so that the coroutine keeps its own copy across the waits.
engine::Routine Scene10_Manager::XRayFix(Ref<SceneObject> kelowispXRays) {
  if (!kelowispXRays) co_return;
  // The animator is stopped first, as it could otherwise replace the frame set on the next line.
  if (auto* animator = kelowispXRays->GetComponent<SpriteAnimator>()) animator->SetEnabled(false);
  if (auto* strip = kelowispXRays->GetComponent<SpriteStripRenderer>()) strip->spriteIndex = 14;
  Shift(*kelowispXRays, 1000);
  co_await engine::Seconds(1);
  // The overlay may be destroyed during a wait, so the reference is tested again after each one
  // before it is used.
  if (!kelowispXRays) co_return;
  if (auto* animator = kelowispXRays->GetComponent<SpriteAnimator>()) animator->SetEnabled(true);
  if (auto* strip = kelowispXRays->GetComponent<SpriteStripRenderer>()) strip->spriteIndex = 0;
  co_await engine::Seconds(1);
  if (!kelowispXRays) co_return;
  Shift(*kelowispXRays, -1000);
}

// Registers one ampoule's drag cycle. The prefix must be unique, and RegisterActions repeats the
// resulting names as literals: "BlueAmpoule" gives "BlueAmpouleDragStart", which the completion
// check switches off. A changed prefix has to be changed there too.
void Scene10_Manager::RegisterAmpoule(const std::string& prefix, SceneObject* ampoule,
                                      SceneObject* target, float minimumDist) {
  const std::string id = GetSceneId();
  auto find = [&](const char* name) { return episode01::FindNamed(sceneObject(), name, id); };
  SceneObject* dragStartSound = find("DragStartSound");
  SceneObject* dropSound = find("DropSound");
  Ref<SceneObject> ampouleRef(ampoule), targetRef(target),
      successRef(find("DropSuccessSound"));
  auto start = Configure(std::make_shared<DragStartAction>(ampoule), prefix + "DragStart", true,
                         true, true);
  start->SetAidConfiguration(episode01::Hint(ampoule, 5, true, true));
  // The check is shared, so dragging one ampoule also suspends it for the other; the scene cannot
  // end while an ampoule is in the hand.
  RegisterAction(start, {std::make_shared<ActivateActions>(Providers{
                             ByName(prefix + "DragMove"), ByName(prefix + "DragEnd")}),
                         std::make_shared<PlaySoundClip>(dragStartSound),
                         std::make_shared<DeactivateActions>(Providers{ByName("CheckCondition")})});
  // The move action names no object, so being active only between this ampoule's start and end is
  // what ties it to the right drag.
  RegisterAction(Configure(std::make_shared<DragMoveAction>(), prefix + "DragMove", false, false),
                 {std::make_shared<FollowDrag>(ampoule, start)});
  RegisterAction(
      Configure(std::make_shared<DragEndAction>(), prefix + "DragEnd", true, false),
      {std::make_shared<SnapOnDragEnd>(ampoule, target, minimumDist),
       std::make_shared<PlaySoundClip>(dropSound),
       std::make_shared<DeactivateActions>(Providers{ByName(prefix + "DragMove")}),
       std::make_shared<ActivateActions>(
           Providers{ByName(prefix + "DragStart"), ByName("CheckCondition")}),
       std::make_shared<SimpleLambda>([ampouleRef, targetRef, successRef, minimumDist] {
         // Judged per ampoule and after the snap: the first one placed already earns the success
         // sound, although the scene goes on until the second is in place.
         if (episode01::Distance3D(ampouleRef, targetRef) < minimumDist && successRef)
           AudioExtensions::PlaySound(successRef.get());
       })});
}

void Scene10_Manager::RegisterActions() {
  episode01::BandsNow(false);
  const std::string id = GetSceneId();
  auto find = [&](const std::string& name) {
    return episode01::FindNamed(sceneObject(), name, id);
  };
  SceneObject* blueAmpoule = find("blueAmpoule");
  SceneObject* blueAmpouleTarget = find("blueAmpouleTarget");
  SceneObject* redAmpoule = find("redAmpoule");
  SceneObject* redAmpouleTarget = find("redAmpouleTarget");
  SceneObject* main = find("Main");
  SceneObject* zibbo = find("zibbo");
  SceneObject* zibboBalloon = find("zibboballoon");
  SceneObject* tamsel = find("tamselmaster");
  SceneObject* tamselBalloon = find("tamselballoon");
  SceneObject* kelowisp = find("kelowisp");
  SceneObject* xrays = find("kelowispXRays");
  // Runs alongside the registrations below, which do not wait for its two seconds to pass.
  StartRoutine(XRayFix(xrays));
  const float minimumDist = 80;

  RegisterAmpoule("BlueAmpoule", blueAmpoule, blueAmpouleTarget, minimumDist);
  RegisterAmpoule("RedAmpoule", redAmpoule, redAmpouleTarget, minimumDist);

  Ref<SceneObject> blue(blueAmpoule), blueTarget(blueAmpouleTarget), red(redAmpoule),
      redTarget(redAmpouleTarget), happyRef(happyEnding), mainRef(main);
  // Both distances must be 80 or less. Blue at 0 and red at 81 keeps the scene going; red at 80
  // completes it. Until then a placed ampoule can still be picked up again.
  RegisterAction(
      Configure(std::make_shared<ConditionAction>(
                    [blue, blueTarget, red, redTarget, minimumDist] {
                      return episode01::Distance3D(blue, blueTarget) <= minimumDist &&
                             episode01::Distance3D(red, redTarget) <= minimumDist;
                    },
                    0.5f,
                    Ref<engine::Behaviour>(
                        blueAmpoule ? blueAmpoule->GetComponent<SpriteStripRenderer>() : nullptr)),
                "CheckCondition", true),
      {std::make_shared<DeactivateActions>(Providers{ByName("RedAmpouleDragStart")}),
       std::make_shared<DeactivateActions>(Providers{ByName("BlueAmpouleDragStart")}),
       std::make_shared<DeactivateActions>(Providers{ByName("BgDragStart")}),
       std::make_shared<ActivateActions>(Providers{ByName("GoToNextScene")}),
       std::make_shared<SimpleLambda>([happyRef] {
         if (happyRef) happyRef->SetActive(true);
       }),
       std::make_shared<SimpleLambda>([mainRef] {
         if (mainRef) mainRef->SetActive(false);
       }),
       std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter)});
  RegisterAction(
      Configure(std::make_shared<DelayedAction>(3.0f), "GoToNextScene", true, false),
      {std::make_shared<GoToNextScene>([root = Ref<SceneObject>(&sceneObject()), id] {
        GoToNextScene::Targets targets;
        if (!root) return targets;
        for (const char* name : {"tamselhappy", "zibbohappy"})
          targets.push_back(episode01::FindNamed(*root, name, id));
        return targets;
      })});
  RegisterAction(Configure(std::make_shared<TapAction>(zibbo), "ZibboTap", false),
                 {std::make_shared<PlaySpriteAnimation>(zibboBalloon, "default"),
                  std::make_shared<PlaySpriteAnimation>(zibbo, "think"),
                  std::make_shared<PlaySoundClip>(zibboBalloon)});
  RegisterAction(Configure(std::make_shared<TapAction>(tamsel), "TamselTap", false),
                 {std::make_shared<PlaySpriteAnimation>(tamselBalloon, "default"),
                  std::make_shared<PlaySpriteAnimation>(tamsel, "think"),
                  std::make_shared<PlaySoundClip>(tamselBalloon)});
  // Has to stay ahead of the loop over the tapped names, which registers a second tap for
  // Kelowisp. One tap starts the overlay and his own "xray" animation together.
  RegisterAction(Configure(std::make_shared<TapAction>(kelowisp), "KelowispTap", false),
                 {std::make_shared<PlaySpriteAnimation>(xrays, "default"),
                  std::make_shared<PlaySpriteAnimation>(kelowisp, "xray", 0.2f),
                  std::make_shared<PlaySoundClip>(kelowisp)});
  // Kelowisp's own row never fires (the tap above takes him first), but its hook still
  // stops his sound whenever "rest" starts.
  std::vector<std::string> tapped = {"kelowisp"};
  for (const std::string& name : episode01::RoomObjectNames()) tapped.push_back(name);
  for (const std::string& name : tapped) {
    SceneObject* o = find(name);
    RegisterAction(Configure(std::make_shared<TapAction>(o), "", false),
                   {std::make_shared<PlaySpriteAnimation>(o, "default"),
                    std::make_shared<StopSoundClipOnAnimation>(o, "rest"),
                    std::make_shared<PlaySoundClip>(o)});
  }

  // A pan takes hold of Main, so it has its own start, move and end actions, separate from those
  // of the ampoules. The completion check switches this start off along with theirs.
  auto bgStart = Configure(std::make_shared<DragStartAction>(main), "BgDragStart", true, true, true);
  RegisterAction(bgStart, {std::make_shared<ActivateActions>(
                              Providers{ByName("BgDragMove"), ByName("BgDragEnd")})});
  auto follow = std::make_shared<FollowDrag>(main, bgStart);
  follow->VerticalConstraint = true;
  const episode01::PanBounds bounds = episode01::RoomPanBounds(397);
  follow->MinX = bounds.minX;
  follow->MaxX = bounds.maxX;
  RegisterAction(Configure(std::make_shared<DragMoveAction>(), "BgDragMove", false, false),
                 {follow});
  // Switches the pan's move off and its start on again for the next drag. It activates
  // CheckCondition as well, as the ampoule drops do.
  RegisterAction(Configure(std::make_shared<DragEndAction>(), "BgDragEnd", true, false),
                 {std::make_shared<DeactivateActions>(Providers{ByName("BgDragMove")}),
                  std::make_shared<ActivateActions>(
                      Providers{ByName("BgDragStart"), ByName("CheckCondition")})});
}
