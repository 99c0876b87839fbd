/*
 * Runs the painting scene in two forms that share the stain spawner. Floor taps set the spawner's
 * colour or switch it on, and from then on its CheckAction turns each tap it gets into a
 * SpawnStain call. The spawner keeps every copy in generatedStains, which IsScreenFilled reads to
 * judge coverage and StainsThen reads to fade the stains out. Lambdas reach the spawner through a
 * weak pointer and do nothing once it is gone. Each copy then grows by itself through
 * Scene02StainBehavior.
 */
#include "episodes/episode01/scene02.h"

#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "episodes/episode01/episode01_support.h"
#include "episodes/episode01/scene13_fade_alpha.h"
#include "scene_engine/actions/cinema_bands.h"
#include "scene_engine/actions/go_to_next_scene.h"
#include "scene_engine/actions/media_reactions.h"
#include "scene_engine/actions/state_reactions.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

using engine::Ref;
using engine::SceneObject;
using episode01::FindInScene;

namespace {

// Shared by both managers, so a change here alters the pacing of both forms of the scene.
void PaintingTables(ChildPerformanceSettings& s) {
  s.InteractivityBonus.SetDefaultValue(1);
  s.InteractivityBonus.MapIndex(2, 4);
  s.RecognitionBonus.SetDefaultValue(1);
  s.RecognitionBonus.MapIndex(2, 4);
  s.CoordinationMinDuration.SetDefaultValue(20);
  s.CoordinationMaxDuration.SetDefaultValue(45);
  s.CoordinationMaxDuration.MapIndex(2, 60);
}

std::shared_ptr<AidConfiguration> Hint(SceneObject* target, int seconds) {
  return std::make_shared<AidConfiguration>(target, seconds);
}

std::shared_ptr<ChangeActionState> Switch(bool on, std::vector<ActionProvider> actions) {
  return std::make_shared<ChangeActionState>(on, std::move(actions));
}

// The fade targets of the painting's end: every splashed stain, then the characters.
std::function<GoToNextScene::Targets()> StainsThen(
    std::weak_ptr<Scene02StainsSpawnAction> spawn, std::vector<Ref<SceneObject>> characters) {
  // The list is built when this function is called, not when the scene is registered, because no
  // stain has been splashed at registration. If the spawner is gone, the characters alone are
  // returned.
  return [spawn, characters] {
    GoToNextScene::Targets targets;
    if (auto action = spawn.lock())
      for (const Ref<SceneObject>& stain : action->generatedStains) targets.push_back(stain);
    for (const Ref<SceneObject>& c : characters) targets.push_back(c);
    return targets;
  };
}

}  // namespace

void Scene02_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  PaintingTables(s);
}

void Scene02_Manager::RegisterActions() {
  SceneObject* bg = FindInScene(*this, "bg");
  SceneObject* zibboHead = FindInScene(*this, "zibbo_head");
  SceneObject* zibboBody = FindInScene(*this, "zibbo_body");
  SceneObject* kelowisp = FindInScene(*this, "kelowisp");
  SceneObject* whiteFade = FindInScene(*this, "white_fade");
  // The floor-tap lambdas and the end condition share this counter. It lives on the heap because
  // they run after RegisterActions has returned.
  auto tapStains = std::make_shared<int>(0);

  // The order here defines the colour numbers: 0 orange, 1 rose, 2 green. The Floor table below
  // uses the same numbers, so both must change together.
  auto spawn = std::make_shared<Scene02StainsSpawnAction>(std::vector<Ref<SceneObject>>{
      stainsorangescreen, stainsrosecreen, stainsgreencreen});
  std::weak_ptr<Scene02StainsSpawnAction> weakSpawn = spawn;

  struct Floor {
    const char* action;
    const char* object;
    int colour;
  };
  for (const Floor& f : {Floor{"OrangeTap", "stainsorangefloor", 0},
                         Floor{"RoseTap", "stainsrosefloor", 1},
                         Floor{"GreenTap", "stainsgreenfloor", 2}}) {
    SceneObject* floor = FindInScene(*this, f.object);
    Ref<SceneObject> floorRef(floor);
    auto tap = std::make_shared<TapAction>(floor);
    tap->SetName(f.action);
    tap->SetIsMainAction(true);
    // The floor taps start inactive and are switched on by the three-second action at the end,
    // together with the change to black and white, so no colour can be picked in the coloured
    // room.
    tap->SetIsActive(false);
    tap->SetAidConfiguration(Hint(floor, 5));
    const int colour = f.colour;
    RegisterAction(
        tap, {std::make_shared<PlaySoundClip>(floor, 0),
              std::make_shared<SimpleLambda>([tapStains] { ++*tapStains; }),
              std::make_shared<SimpleLambda>([weakSpawn, colour] {
                // The colour is set in a reaction listed ahead of the splash, since SpawnStain
                // picks its template from stainIndex. Swapped, the splash would use the previous
                // colour.
                if (auto s = weakSpawn.lock()) s->stainIndex = colour;
              }),
              std::make_shared<SimpleLambda>([weakSpawn, floorRef] {
                auto s = weakSpawn.lock();
                if (!s || !floorRef) return;
                engine::Vector3 at = floorRef->transform().position();
                // Factor 2 makes the floor splash twice the size of a tapped one: a target scale
                // of 1.2 to 1.8 instead of 0.6 to 0.9.
                s->SpawnStain(at.x, at.y, 2);
              }),
              std::make_shared<ActivateActions>(std::vector<ActionProvider>{ByName("SpawnStains")})});
  }

  spawn->SetName("SpawnStains");
  spawn->SetIsMainAction(true);
  spawn->SetIsOneTime(false);
  spawn->SetIsActive(false);
  RegisterAction(spawn, {});

  // Switching the spawner off comes first, so that taps during the ending add no stains that the
  // fade list would miss.
  RegisterAction(
      std::make_shared<ConditionAction>([tapStains] { return *tapStains == 3; }, 2.0f,
                                        Ref<engine::Behaviour>(this)),
      {Switch(false, {ByName("SpawnStains")}), std::make_shared<PlayEndSceneSoundClip>(0),
       std::make_shared<GoToNextScene>(StainsThen(weakSpawn, {kelowisp, zibboBody, zibboHead}))});

  // std::pair deduces const char* for the names whatever their length, which gives the three
  // entries one type and lets them share a braced list.
  for (auto [name, target] : {std::pair{"ZibboBodyTap", zibboBody},
                              std::pair{"ZibboHeadTap", zibboHead},
                              std::pair{"KelowispTap", kelowisp}}) {
    auto tap = std::make_shared<TapAction>(target);
    tap->SetName(name);
    tap->SetIsOneTime(false);
    RegisterAction(tap, {std::make_shared<PlaySoundClip>(target, 0)});
  }

  RegisterAction(std::make_shared<DelayedAction>(1.5f),
                 {std::make_shared<ComponentLambda<Scene13FadeAlpha>>(
                      whiteFade,
                      [](Scene13FadeAlpha* flash) {
                        if (flash) flash->TriggerAlphaAnimation();
                      }),
                  std::make_shared<PlaySoundClip>(whiteFade, 0)});

  // The lambda runs seconds after registration, so it holds a Ref and tests it rather than
  // trusting the raw pointer found now.
  Ref<SceneObject> bgRef(bg);
  RegisterAction(std::make_shared<DelayedAction>(3.0f),
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit, 0),
                  std::make_shared<SimpleLambda>([bgRef] {
                    if (!bgRef) return;
                    if (auto* r = bgRef->GetComponent<SpriteStripRenderer>()) r->isBlackWhite = true;
                  }),
                  std::make_shared<ActivateActions>(std::vector<ActionProvider>{
                      ByName("GreenTap"), ByName("OrangeTap"), ByName("RoseTap")})});
}

void Scene02_Old_Manager::ConfigureChildPerformanceSettings(ChildPerformanceSettings& s) {
  PaintingTables(s);
}

// The steps form a chain: the 1.3 second delay enables Kelowisp's walk, the walk enables both
// floor taps, either floor tap enables the spawner, and a filled screen switches the spawner off
// and ends the scene.
void Scene02_Old_Manager::RegisterActions() {
  SceneObject* zibbo = FindInScene(*this, "zibbo");
  SceneObject* kelowisp = FindInScene(*this, "kelowisp");
  SceneObject* orangeFloor = FindInScene(*this, "stainsorangefloor");
  SceneObject* roseFloor = FindInScene(*this, "stainsrosefloor");

  auto spawn = std::make_shared<Scene02StainsSpawnAction>(
      std::vector<Ref<SceneObject>>{stainsorangescreen, stainsrosecreen});
  spawn->SetName("SpawnStains");
  spawn->SetIsMainAction(true);
  spawn->SetIsOneTime(false);
  spawn->SetIsActive(false);
  RegisterAction(spawn, {});
  std::weak_ptr<Scene02StainsSpawnAction> weakSpawn = spawn;

  // Coverage is measured from the stains themselves, so this form needs no tap counter. An empty
  // painting fails at the first grid cell.
  RegisterAction(
      std::make_shared<ConditionAction>([weakSpawn] {
        auto s = weakSpawn.lock();
        return s && s->IsScreenFilled();
      }),
      {Switch(false, {ByName("SpawnStains")}), std::make_shared<PlayEndSceneSoundClip>(0),
       std::make_shared<GoToNextScene>(StainsThen(weakSpawn, {kelowisp, zibbo}))});

  auto orangeTap = std::make_shared<TapAction>(orangeFloor);
  orangeTap->SetName("OrangeTap");
  orangeTap->SetIsMainAction(true);
  orangeTap->SetIsActive(false);
  orangeTap->SetAidConfiguration(Hint(orangeFloor, 5));
  // Picking one floor stain disables the other, so a single floor tap starts the painting.
  RegisterAction(orangeTap, {std::make_shared<PlaySoundClip>(orangeFloor, 0),
                             Switch(false, {ByName("RoseTap")}),
                             Switch(true, {ByName("SpawnStains")})});
  auto roseTap = std::make_shared<TapAction>(roseFloor);
  roseTap->SetName("RoseTap");
  roseTap->SetIsMainAction(true);
  roseTap->SetIsActive(false);
  roseTap->SetAidConfiguration(Hint(roseFloor, 5));
  RegisterAction(roseTap, {std::make_shared<PlaySoundClip>(roseFloor, 0),
                           Switch(false, {ByName("OrangeTap")}),
                           Switch(true, {ByName("SpawnStains")})});

  auto kelowispWalk = std::make_shared<TapAction>(kelowisp);
  kelowispWalk->SetIsMainAction(true);
  kelowispWalk->SetIsActive(false);
  auto walkHint = Hint(kelowisp, 5);
  walkHint->SetOffset(engine::Vector3(-40, 0, 0));
  kelowispWalk->SetAidConfiguration(walkHint);
  RegisterAction(kelowispWalk, {std::make_shared<PlaySpriteAnimation>(kelowisp, "goToStains", 0),
                                std::make_shared<PlaySoundClip>(kelowisp, 0),
                                Switch(true, {Provide(orangeTap)}),
                                Switch(true, {Provide(roseTap)})});

  auto zibboTap = std::make_shared<TapAction>(zibbo);
  zibboTap->SetName("ZibboTap");
  zibboTap->SetIsOneTime(false);
  RegisterAction(zibboTap, {std::make_shared<PlaySoundClip>(zibbo, 0)});
  auto keloTap = std::make_shared<TapAction>(kelowisp);
  keloTap->SetName("KelowispTap");
  keloTap->SetIsOneTime(false);
  RegisterAction(keloTap, {std::make_shared<PlaySoundClip>(kelowisp, 0)});

  RegisterAction(std::make_shared<DelayedAction>(1.3f),
                 {std::make_shared<ManageCinemaBands>(CinemaBandsAnimation::Exit, 0),
                  Switch(true, {Provide(kelowispWalk)})});
}

// The tap location is used directly as the stain's x and y, the same space as the floor stain's
// position passed by the floor taps.
bool Scene02StainsSpawnAction::CheckAction(const engine::Vector2& tapLocation) {
  SpawnStain(tapLocation.x, tapLocation.y, 1);
  return true;
}

void Scene02StainsSpawnAction::SpawnStain(float x, float y, float scaleFactor) {
  // stainIndex is a public field, so it is checked against the templates on each call. An index
  // out of range, or an empty template reference, logs an error and leaves the list and the depth
  // untouched.
  SceneObject* original =
      stainIndex >= 0 && stainIndex < static_cast<int>(stainsTemplate.size())
          ? stainsTemplate[stainIndex].get()
          : nullptr;
  if (!original) {
    engine::Log::Error("The painting has no stain template for colour " +
                       std::to_string(stainIndex) + ".");
    return;
  }
  engine::Transform* parent = original->transform().parent();
  SceneObject* stain = engine::Instantiate(*original, engine::Vector3(x, y, currentZ),
                                           engine::Quaternion::identity(), parent);
  if (!stain) return;
  // The templates are inactive, so the copy has to be switched on before it can show and grow.
  stain->SetActive(true);
  generatedStains.push_back(stain);
  // Awake resets the transform's scale but not targetScale, so the value given here holds
  // whichever of the two happens first.
  if (auto* grow = stain->GetComponent<Scene02StainBehavior>())
    grow->targetScale = engine::Random::Range(0.6f, 0.9f) * scaleFactor;
  // Each stain gets its own depth, -0.6, -0.7, -0.8 and so on, so that overlapping stains do not
  // share a z.
  currentZ -= 0.1f;
}

bool Scene02StainsSpawnAction::IsScreenFilled() const {
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  if (w < 2) return true;
  engine::Camera* camera = engine::Camera::main();
  // Without a camera no stain can be placed on the screen, so the painting counts as unfinished.
  if (!camera) return false;
  const int cellW = w / 3;
  const int cellH = static_cast<int>(h * 0.5);
  // A width of 2 gives cellW = 0, and a zero step would keep the loops below from ever ending.
  if (cellW <= 0 || cellH <= 0) return true;
  std::vector<engine::Vector3> points;
  for (const Ref<SceneObject>& stain : generatedStains)
    if (stain) points.push_back(camera->WorldToScreenPoint(stain->transform().position()));
  // Stopping half a cell early drops the sliver left by rounding. At width 1000 cellW is 333 and
  // the limit is 834, so x takes 0, 333 and 666 but not 999.
  for (int x = 0; x < w - w / 6; x += cellW)
    for (int y = 0; y < h - cellH / 2; y += cellH) {
      bool filled = false;
      // A stain counts by its centre, whatever its size, and a centre on a shared edge counts for
      // each cell it touches. On a 900 x 600 screen, centres at (300, 300) and (600, 300) are
      // enough to fill all six cells.
      for (const engine::Vector3& p : points)
        if (p.x >= x && p.x <= x + cellW && p.y >= y && p.y <= y + cellH) {
          filled = true;
          break;
        }
      if (!filled) return false;
    }
  return true;
}

void Scene02StainBehavior::Awake() {
  // Starting at zero is what gives Update a growth to play; a copy that kept its template's scale
  // could appear at full size.
  transform().SetLocalScale(engine::Vector3(0, 0, 0));
}

void Scene02StainBehavior::Update() {
  engine::Transform& t = transform();
  float x = t.localScale().x;
  if (x < targetScale) {
    // The aim of 1.05 times the target makes x cross the target instead of only nearing it. From
    // zero that takes 29 frames whatever the positive target, after which the test above fails and
    // the scale stays put.
    x = x + (1.05f * targetScale - x) * 0.1f;
    t.SetLocalScale(engine::Vector3(x, x, 1));
  }
}
