/*
 * Plays a timed opening shot, then a puzzle in which three ampoules must be tapped in a set order,
 * then a short closing shot that leads to the next scene. Each change of part clears the registry
 * before the following part registers its actions. The puzzle keeps the expected and the tapped
 * order in two shared lists: the taps append to one, and two conditions compare it with the other
 * once it is full. A correct order moves on, while a wrong one resets the ampoules for another
 * attempt.
 */
#include "episodes/episode01/scene11_manager.h"

#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "episodes/episode01/scene_lookup.h"
#include "frame/screen_helper.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

using engine::Ref;
using engine::SceneObject;
using episode01::Configure;

namespace {
using Providers = std::vector<ActionProvider>;

// Makes a reaction that colours the target's strip when it runs, not when it is created. The
// colour travels as a stored argument, so the lambda captures nothing, and a missing strip is
// skipped.
std::shared_ptr<SceneReactionBase> Tint(SceneObject* target, engine::Color colour) {
  return std::make_shared<ComponentLambda<SpriteStripRenderer, engine::Color>>(
      target,
      [](SpriteStripRenderer* strip, engine::Color c) {
        if (strip) strip->tint = c;
      },
      colour);
}

// Compares position by position. The loop runs over the length of a and indexes b with it, so
// callers must make sure that the sizes match; both conditions below test that first.
bool SameOrder(const std::vector<Ref<SceneObject>>& a, const std::vector<Ref<SceneObject>>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}
}  // namespace

void Scene11_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  episode01::FillTables(s, 0, 0, 10, 45, 4, -1, 20, 60);
}

void Scene11_Manager::RegisterActions() {
  episode01::BandsNow(true);
  RegisterActionsP1();
}

void Scene11_Manager::RegisterActionsP1() {
  // Only on 4:3 screens is the machinery enlarged and raised. The scale is set outright, but the
  // 55 units are added to the current position, so a second run would raise it by 110 in total.
  if (ScreenHelper::GetAspectRatio() == ScreenHelper::_4_over_3) {
    if (SceneObject* machinery = episode01::FindNamed(sceneObject(), "machinery", GetSceneId())) {
      machinery->transform().SetLocalScale(engine::Vector3(1.2f, 1.4f, 1));
      machinery->transform().SetPosition(machinery->transform().position() +
                                         engine::Vector3(0, 55, 0));
    }
  }
  Ref<SceneObject> current = p1, next = p2;
  // Clearing comes before RegisterActionsP2, which would otherwise lose its new actions. The parts
  // are captured as copies taken at registration.
  RegisterAction(Configure(std::make_shared<DelayedAction>(3.0f), "LoadPart2", true),
                 {std::make_shared<SimpleLambda>([this] { ClearActions(); }),
                  std::make_shared<SimpleLambda>([next] {
                    if (next) next->SetActive(true);
                  }),
                  std::make_shared<SimpleLambda>([current] {
                    if (current) engine::Destroy(current.get());
                  }),
                  std::make_shared<SimpleLambda>([this] { RegisterActionsP2(); })});
}

// Sets up the puzzle with fresh lists. The requested order, blue, red, yellow, also numbers the
// tap actions, so AmpouleTap0 belongs to blue.
void Scene11_Manager::RegisterActionsP2() {
  episode01::BandsNow(false);
  const std::string id = GetSceneId();
  auto find = [&](const char* name) { return episode01::FindNamed(sceneObject(), name, id); };
  SceneObject* blue = find("scene11_p2bluampoule");
  SceneObject* red = find("scene11_p2redampoule");
  SceneObject* yellow = find("scene11_p2yellowampoule");
  SceneObject* alarm = find("scene11_p2alarm");
  SceneObject* staticLight = find("scene11_p2alarmstaticlight");
  requestedOrder = std::make_shared<Ampoules>(Ampoules{blue, red, yellow});
  tappedOrder = std::make_shared<Ampoules>();
  // The lambdas capture these shared pointers by value, so they all work on the same two lists and
  // keep them alive.
  auto requested = requestedOrder;
  auto tapped = tappedOrder;

  for (int i = 0; i < 3; ++i) {
    SceneObject* ampoule = (*requested)[i].get();
    // Each tap is spent after one use until the wrong-order branch activates it again, so an
    // ampoule enters the list at most once per attempt. Three entries therefore mean that all
    // three were tapped.
    auto tap = Configure(std::make_shared<TapAction>(ampoule), "AmpouleTap" + std::to_string(i),
                         true, true, true);
    // The hint values are 3, 5 and 7 in the order of the solution.
    tap->SetAidConfiguration(episode01::Hint(ampoule, 3 + 2 * i));
    Ref<SceneObject> ampouleRef(ampoule);
    RegisterAction(tap, {std::make_shared<SimpleLambda>([tapped, ampouleRef] {
                           tapped->push_back(ampouleRef);
                         }),
                         std::make_shared<PlaySpriteAnimation>(ampoule, "upsidedown"),
                         std::make_shared<PlaySoundClip>(ampoule)});
  }
  auto clearTapped = [tapped] { tapped->clear(); };
  // Blue and red alone give size 2 and no result; yellow as the third completes the match. The
  // green light stays on, as only the wrong-order branch activates RestoreTinting.
  RegisterAction(
      Configure(std::make_shared<ConditionAction>([requested, tapped] {
                  return tapped->size() == requested->size() && SameOrder(*tapped, *requested);
                }),
                "CheckCorrectOrder", true),
      {std::make_shared<PlayEndSceneSoundClip>(), std::make_shared<PlaySoundClip>(alarm),
       std::make_shared<StopSoundClipOnAnimation>(alarm, "stop"),
       Tint(staticLight, engine::Color(0, 1, 0, 1)), Tint(alarm, engine::Color(0, 1, 0, 1)),
       std::make_shared<SimpleLambda>(clearTapped),
       std::make_shared<ActivateActions>(Providers{ByName("LoadPart3")}),
       std::make_shared<PlaySpriteAnimation>(alarm, "blink")});
  // This predicate changes state: it empties the list just before returning true. Red, blue,
  // yellow has the right size but differs at index 0, so it is cleared and reported as wrong. No
  // tap is lost, because all three are spent by then and are enabled again only at the end of the
  // reactions.
  RegisterAction(
      Configure(std::make_shared<ConditionAction>([requested, tapped] {
                  if (tapped->size() != requested->size() || SameOrder(*tapped, *requested))
                    return false;
                  tapped->clear();
                  return true;
                }),
                "CheckWrongOrder", true),
      {std::make_shared<PlaySoundClip>(alarm),
       std::make_shared<StopSoundClipOnAnimation>(alarm, "stop"),
       Tint(staticLight, engine::Color(1, 0, 0, 1)), Tint(alarm, engine::Color(1, 0, 0, 1)),
       std::make_shared<SimpleLambda>(clearTapped),
       std::make_shared<PlaySpriteAnimation>(alarm, "blink"),
       std::make_shared<PlaySpriteAnimation>(blue, "normal"),
       std::make_shared<PlaySpriteAnimation>(red, "normal"),
       std::make_shared<PlaySpriteAnimation>(yellow, "normal"),
       std::make_shared<ActivateActions>(Providers{
           ByName("CheckCorrectOrder"), ByName("EnableWrongCheck"), ByName("RestoreTinting")}),
       std::make_shared<ActivateActions>(
           Providers{ByName("AmpouleTap0"), ByName("AmpouleTap1"), ByName("AmpouleTap2")})});
  RegisterAction(
      Configure(std::make_shared<DelayedAction>(2.8f), "RestoreTinting", true, false),
      {Tint(staticLight, engine::Color::white()), Tint(alarm, engine::Color::white())});
  // CheckWrongOrder does not activate itself among its own reactions; this timer arms it again 0.1
  // seconds later for the next attempt.
  RegisterAction(Configure(std::make_shared<DelayedAction>(0.1f), "EnableWrongCheck", true, false),
                 {std::make_shared<ActivateActions>(Providers{ByName("CheckWrongOrder")})});
  Ref<SceneObject> current = p2, next = p3;
  // Started by the correct order only; the 2 seconds let the alarm blink before p2 is destroyed.
  RegisterAction(Configure(std::make_shared<DelayedAction>(2.0f), "LoadPart3", true, false),
                 {std::make_shared<SimpleLambda>([this] { ClearActions(); }),
                  std::make_shared<SimpleLambda>([next] {
                    if (next) next->SetActive(true);
                  }),
                  std::make_shared<SimpleLambda>([current] {
                    if (current) engine::Destroy(current.get());
                  }),
                  std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Enter),
                  std::make_shared<SimpleLambda>([this] { RegisterActionsP3(); })});
}

// Prefers the optional object and falls back to the crystal ball when it is absent. The action
// called "LoadPart4" registers no further part: it empties the registry and goes to the next
// scene.
void Scene11_Manager::RegisterActionsP3() {
  SceneObject* target = episode01::FindNamedOptional(sceneObject(), "scene11_p4zibboFAKE");
  if (!target) target = episode01::FindNamed(sceneObject(), "scene11_p3crystalball", GetSceneId());
  RegisterAction(Configure(std::make_shared<DelayedAction>(1.0f), "LoadPart4", true),
                 {std::make_shared<SimpleLambda>([this] { ClearActions(); }),
                  std::make_shared<GoToNextScene>(GoToNextScene::Targets{target})});
}
