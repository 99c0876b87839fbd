// Episode 2's cart run driven by its script, headless on the recording device: the right
// arrow pressed five times (full steering), then the run to the track's end trigger and
// the second the scene waits after it. Prints the main thread's CPU time per frame (target:
// mean under 1 ms, max under 4 ms) and the physics step's share of it (the 2D world's step
// with its contact hooks, timed around its place in the fixed step).
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <vector>

#include "app/register_types.h"
#include "demo_content/builder/content_builder.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/platform/paths.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_system.h"
#include "engine/testing/world.h"
#include "episodes/episode02/ep02_scene03_manager.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = fs::path(ZIBBO_SOURCE_ROOT);

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

}  // namespace

int main() {
  RegisterAllTypes(engine::TypeRegistry::Global());
  RegisterAllLoaders();
  const std::string served =
      (fs::temp_directory_path() / ("zibbo-cart-bench-" + std::to_string(getpid()))).string();
  auto recipes = demo_content::ContentBuilder::ReadRecipes((kRoot / "demo_content").string());
  if (!recipes) return 1;
  for (const auto& recipe : *recipes)
    if (recipe.key == "InteractiveEpisode02Package" &&
        !demo_content::ContentBuilder::BuildPackage(recipe, served))
      return 1;

  engine::testing::World world;
  engine::Paths::SetResourcesPath((kRoot / "app/resources").string());
  engine::SceneObject* camera = world.Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition(engine::Vector3(0, 0, -100));
  camera->AddComponent<engine::Camera>()->orthographicSize = 405.9959f;
  auto bundle = engine::AssetBundle::LoadFromFile(served + "/InteractiveEpisode02Package.bundle");
  auto scene = bundle ? bundle->LoadAsset<engine::Template>("Ep02_Scene03") : nullptr;
  if (!scene) return 1;
  engine::Instantiate(scene);

  double physicsStart = 0, physics = 0;
  world.engine().AddPhaseHook(
      engine::FramePhase::FixedStep, [&] { physicsStart = ThreadCpuSeconds(); },
      engine::system_order::kPhysics2D - 1);
  world.engine().AddPhaseHook(
      engine::FramePhase::FixedStep, [&] { physics += ThreadCpuSeconds() - physicsStart; },
      engine::system_order::kPhysics2D + 1);

  std::vector<double> frames;
  double physicsTotal = 0;
  auto frame = [&] {
    physics = 0;
    const double start = ThreadCpuSeconds();
    world.Step();
    frames.push_back(ThreadCpuSeconds() - start);
    if (frames.size() > 1) physicsTotal += physics;
  };
  frame();  // the scene starts
  for (int i = 0; i < 5; ++i) {
    engine::InputScript::KeyPress(engine::KeyCode::RightArrow);
    for (int f = 0; f < 3; ++f) frame();
  }
  TestRun* cart = engine::SceneObject::Find("Carrello")->GetComponent<TestRun>();
  int afterEnd = -1;
  for (int i = 0; i < 60 * 60 && afterEnd < 70; ++i) {
    frame();
    if (cart->EndOfRun()) ++afterEnd;
  }
  bundle.reset();
  fs::remove_all(served);
  if (afterEnd < 0) {
    std::printf("cart_run_bench: the cart never reached the end of its track\n");
    return 1;
  }

  // The first frame starts the scene (its objects' start, the physics bodies made): that is
  // the hand-over's cost, which the scene switch benchmark measures; the run is the rest.
  const double startFrame = frames.front();
  frames.erase(frames.begin());
  const double sum = std::accumulate(frames.begin(), frames.end(), 0.0);
  const double mean = sum / frames.size();
  const double max = *std::max_element(frames.begin(), frames.end());
  std::printf("cart_run_bench: %zu frames of the run (%.1f s of game time)\n", frames.size(),
              frames.size() / 60.0);
  std::printf("  cpu_ms_per_frame_mean %.3f (target < 1)  %s\n", mean * 1e3,
              mean < 1e-3 ? "ok" : "OVER");
  std::printf("  cpu_ms_per_frame_max  %.3f (target < 4)  %s\n", max * 1e3,
              max < 4e-3 ? "ok" : "OVER");
  std::printf("  physics_step_share    %.1f %%\n", 100.0 * physicsTotal / sum);
  std::printf("  start_frame_ms        %.3f (the scene's start, not part of the run)\n",
              startFrame * 1e3);

  return 0;
}
