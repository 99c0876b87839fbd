// What the interactive-scene engine costs a frame and a scene switch, against its targets:
// (1) a scene of 300 actions (100 taps with hints, 100 drag moves, 100 conditions)
// handling a tap and a drag move every frame, as the difference to the same frames in a
// scene with no actions; (2) a scene switch by the episode host (unload, cached package,
// template load, 300 objects): the longest frame, and the time the load takes once the
// 1.5 s leaf cover is up. Usage: scene_bench [frames]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/register_types.h"
#include "content/bundles_manager.h"
#include "engine/assets/data_asset.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/storage/files.h"
#include "engine/testing/world.h"
#include "frame/plugin/file_system_plugin.h"
#include "frame/profiles/profile_manager.h"
#include "scene_engine/actions/state_reactions.h"
#include "scene_engine/actions/trigger_actions.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "scene_engine/scene_manager_base.h"
#include "tests/support/zip_builder.h"

namespace {

using Clock = std::chrono::steady_clock;
// Limit for the difference between the full and the empty scene's mean frame, not for a whole
// frame.
constexpr double kFrameTargetMs = 0.2;
constexpr double kSwitchFrameTargetMs = 50;
// Serves twice: as the length of the cover in frames, and, times 1000, as the limit for the load
// time that is left after it.
constexpr double kCoverSeconds = 1.5;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The field is read when the actions are registered, so FrameMs sets it between creating the scene
// and the first Step. With 0 the loop registers nothing, which gives the baseline scene.
class BenchScene : public SceneManagerBase {
 public:
  int actionsPerKind = 100;
  std::string GetSceneId() override { return "BenchScene"; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings&) override {}
  void RegisterActions() override {
    for (int i = 0; i < actionsPerKind; ++i) {
      engine::SceneObject* target = engine::SceneObject::Create("t" + std::to_string(i));
      // Centres run from x = -600 to -204 in steps of 4 and the boxes are 2 wide, so neighbouring
      // targets never overlap.
      target->transform().SetPosition(engine::Vector3(-600 + 4.0f * i, 300, 0));
      target->AddComponent<engine::BoxCollider2D>()->size = engine::Vector2(2, 2);
      auto tap = RegisterAction(std::make_shared<TapAction>(target), {});
      tap->SetAidConfiguration(std::make_shared<AidConfiguration>(target, 1000));
      auto move = RegisterAction(std::make_shared<DragMoveAction>(),
                                 {std::make_shared<SimpleLambda>([] {})});
      // A drag move arrives in every measured frame, so the action must not be used up by the
      // first one.
      move->SetIsOneTime(false);
      // The condition is constantly false, so it can never be met and stays pending while frames
      // are timed.
      RegisterAction(std::make_shared<ConditionAction>([] { return false; }), {});
    }
  }
};

void Camera(engine::testing::World& world) {
  engine::SceneObject* camera = world.Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition(engine::Vector3(0, 0, -100));
  camera->AddComponent<engine::Camera>()->orthographicSize = 400;
}

// Mean wall ms of a frame with a tap lifting and a drag moving in it.
double FrameMs(int actionsPerKind, int frames, int* misses = nullptr) {
  // Each call builds its own world, so the empty and the full run share no scene objects.
  engine::testing::World world;
  Camera(world);
  BenchScene* scene = world.CreateWith<BenchScene>("Scene");
  scene->actionsPerKind = actionsPerKind;
  world.Step();
  // Finger 0 goes down once and is never lifted here; it carries the drag. The ten steps after it
  // keep start-up work out of the timed frames.
  engine::InputScript::TouchDown(0, engine::Vector2(100, 100));
  world.Step(10);
  double total = 0;
  for (int f = 0; f < frames; ++f) {
    // Fingers 1 and 2 alternate: f = 0 presses 1, f = 1 presses 2 and lifts 1, f = 2 presses 1 and
    // lifts 2. From the second frame on, each frame therefore has one press and one lift.
    int finger = 1 + (f % 2);
    engine::InputScript::TouchDown(finger, engine::Vector2(900, 200));
    engine::InputScript::TouchUp(3 - finger);
    // x runs from 100 to 499 and then jumps back, so after the first frame the position differs
    // from the previous one every time.
    engine::InputScript::TouchMove(0, engine::Vector2(100 + static_cast<float>(f % 400), 100));
    // The clock starts after the input is scripted, so only the engine's step is counted.
    Clock::time_point start = Clock::now();
    world.Step();
    total += MsSince(start);
  }
  if (misses) *misses = scene->missedTaps();
  return total / frames;
}

// Registers no actions, so the switch figures show loading and building. Packages name this type
// by string, which must match the name registered in main.
class SwitchScene : public SceneManagerBase {
 public:
  std::string GetSceneId() override { return "SwitchScene"; }

 protected:
  void ConfigureChildPerformanceSettings(ChildPerformanceSettings&) override {}
  void RegisterActions() override {}
};

std::string Package(const std::string& name) {
  nlohmann::json children = nlohmann::json::array();
  // 299 children and the root make the 300 objects.
  for (int i = 0; i < 299; ++i)
    children.push_back({{"name", "o" + std::to_string(i)},
                        {"transform", {{"position", {i, i % 50, 0}}}},
                        {"components", {{{"type", "BoxCollider2D"}, {"size", {10, 10}}}}}});
  nlohmann::json scene = {
      {"name", name}, {"components", {{{"type", "SwitchScene"}}}}, {"children", children}};
  // The asset name equals the root object's name and must match an entry of ScenesPrefab in
  // SceneSwitch.
  nlohmann::json manifest = {
      {"assets", {{{"name", name}, {"type", "Template"}, {"path", "scene.json"}}}}};
  auto bytes =
      test_support::MakeZip({{"manifest.json", manifest.dump()}, {"scene.json", scene.dump()}});
  return std::string(bytes.begin(), bytes.end());
}

struct SwitchFigures {
  double longestFrameMs = 0;
  // Counted in frames, not read from a clock: 120 frames give (120 - 90) * 16.67 = 500 ms, and 80
  // frames give 0.
  double afterCoverMs = 0;
  int frames = 0;
};

SwitchFigures SceneSwitch() {
  engine::testing::World world;
  Camera(world);
  Tollivar::IO::FileSystemPlugin::SetBasePath("");
  BundlesManager::ResetForTests();
  std::string served = world.dataDir() + "/server";
  std::string catalogue;
  for (int n = 1; n <= 2; ++n) {
    std::string key = "InteractiveEpisode01Package/Episode01_Scene0" + std::to_string(n);
    // The first line reads "InteractiveEpisode01Package/Episode01_Scene01 s1.unity3d 1". Its key
    // must equal the SceneBundles entry in the configuration below.
    catalogue += key + " s" + std::to_string(n) + ".unity3d 1\n";
    engine::Files::WriteText(served + "/s" + std::to_string(n) + ".unity3d",
                             Package("Scene0" + std::to_string(n)));
  }
  engine::Files::WriteText(served + "/BundlesVersions.txt", catalogue);
  BundlesManager::Instance().SetBaseUrl("file://" + served + "/");
  ProfileManager::Instance()->Initialize();

  nlohmann::json config = {{"name", "Episode"},
                           {"components",
                            {{{"type", "StreamedSceneEpisodeConfig"},
                              {"ScenesPrefab", {"Scene01", "Scene02"}},
                              {"SceneBundles",
                               {"InteractiveEpisode01Package/Episode01_Scene01",
                                "InteractiveEpisode01Package/Episode01_Scene02"}}}}}};
  auto configuration = engine::DataAsset::FromJson(config, "Episode", "episode.json");
  auto* host = world.CreateWith<InteractiveEpisode01Manager>("Host");
  host->sceneConfiguration = configuration;
  host->tmpCurrentConfiguration.sceneName = "Bench";
  world.Step();
  // Waits until loading has ended, content exists and the index matches. The short sleep gives
  // worker threads real time between steps.
  auto waitForScene = [&](int index) {
    world.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          return !host->loading() && host->content() && host->sceneIndex() == index;
        },
        5000);
  };
  // First pass downloads both packages into the cache.
  host->PlayOnClick(false);
  waitForScene(0);
  host->LoadNextScene();
  waitForScene(1);
  // Goes back to scene 0, so the measured switch is again from 0 to 1.
  host->GoPrev();
  waitForScene(0);

  // The measured switch: every package is cached now.
  SwitchFigures figures;
  host->LoadNextScene();
  int frames = 0;
  // 1.5 s at 60 fps is 90 frames.
  int coverFrame = static_cast<int>(kCoverSeconds * 60);
  // The cap of 20000 frames ends a switch that never completes; main reports that as OVER.
  while (!(host->content() && !host->loading() && host->sceneIndex() == 1) && frames < 20000) {
    Clock::time_point start = Clock::now();
    world.Step();
    // Taken before the pacing sleep, so only the step counts.
    figures.longestFrameMs = std::max(figures.longestFrameMs, MsSince(start));
    ++frames;
    // A frame of a 60 fps display: the package's worker threads get the time they would.
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
  }
  // The frames from the cover's end to the scene in place, at 60 fps.
  figures.afterCoverMs = std::max(0, frames - coverFrame) * (1000.0 / 60.0);
  figures.frames = frames;
  BundlesManager::ResetForTests();
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number parses as 0 and is raised to 10, which also keeps FrameMs from
  // dividing by zero.
  int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
  engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  RegisterAllTypes(registry);
  // Must come before SceneSwitch, whose packages create this component by name.
  registry.Component<SwitchScene, SceneManagerBase>("SwitchScene");
  engine::Log::SetEnabled(false);

  double empty = FrameMs(0, frames);
  int misses = 0;
  double full = FrameMs(100, frames, &misses);
  // Noise can make the empty scene the slower one; the cost is then 0 instead of negative.
  double cost = std::max(0.0, full - empty);
  std::printf(
      "scene frame, 300 actions, a tap and a drag move per frame: %.4f ms (target <= %.1f ms)"
      " [frame %.4f ms, empty scene %.4f ms, %d misses counted] %s\n",
      cost, kFrameTargetMs, full, empty, misses, cost <= kFrameTargetMs ? "OK" : "OVER");

  SwitchFigures s = SceneSwitch();
  std::printf(
      "scene switch, cached package, 300 objects: longest frame %.2f ms (target <= %.0f ms) %s;"
      " load after the %.1f s cover is up %.1f ms at 60 fps (target <= %.0f ms) %s; %d frames\n",
      s.longestFrameMs, kSwitchFrameTargetMs,
      s.longestFrameMs <= kSwitchFrameTargetMs ? "OK" : "OVER", kCoverSeconds, s.afterCoverMs,
      kCoverSeconds * 1000,
      s.afterCoverMs <= kCoverSeconds * 1000 && s.frames < 20000 ? "OK" : "OVER", s.frames);
  // A missed target changes only the printed verdict, not the exit code.
  return 0;
}
