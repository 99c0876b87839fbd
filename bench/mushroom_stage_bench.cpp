// Episode 2's mushroom scene, its third stage, headless at a real 60 frames a second: both
// mushrooms dragged onto their marks over a second each while the looping clip plays and
// the light overlay follows them every frame, then the switch to the outro clip. Prints the
// main thread's CPU time per frame (target: mean under 2 ms), its longest frame among those
// in which a clip switched (target under 16 ms), and the wall time from the outro's switch
// to its first frame shown (target at most 200 ms).
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <thread>
#include <vector>

#include "app/register_types.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/platform/paths.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "episodes/episode02/ep02_scene08_manager.h"
#include "tests/support/episode02_content.h"
#include "toolkit/video/video_clip_state_machine.h"

namespace {

namespace fs = std::filesystem;
using engine::InputScript;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// The main camera shows one world unit per pixel of the 1280 x 800 screen.
Vector2 Screen(const Vector3& p) { return Vector2(p.x + 640, p.y + 400); }

}  // namespace

int main() {
  RegisterAllTypes(engine::TypeRegistry::Global());
  RegisterAllLoaders();
  const std::string served =
      (fs::temp_directory_path() / ("zibbo-mushroom-bench-" + std::to_string(getpid()))).string();
  if (!ep02_test::Serve(served, {"InteractiveEpisode02Package"})) return 1;

  int result = 0;
  {
    engine::testing::World world;
    engine::Paths::SetResourcesPath((ep02_test::kSourceRoot / "app/resources").string());
    if (!ep02_test::WriteClips(engine::Paths::PersistentDataPath(), {"sc_08"})) return 1;
    SceneObject* camera = world.Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition(Vector3(0, 0, -100));
    auto* c = camera->AddComponent<engine::Camera>();
    c->orthographic = true;
    c->orthographicSize = 400;
    auto bundle =
        engine::AssetBundle::LoadFromFile(served + "/InteractiveEpisode02Package.bundle");
    auto scene = bundle ? bundle->LoadAsset<engine::Template>("Ep02_Scene08") : nullptr;
    if (!scene) return 1;
    auto* manager = engine::Instantiate(scene)->GetComponent<Ep02_Scene08_Manager>();
    auto* machine = SceneObject::Find("MovieRenderer")->GetComponent<VideoClipStateMachine>();

    // Frames paced to a real 60 a second, so the clips decode as they would on screen.
    Clock::time_point next = Clock::now();
    auto paced = [&] {
      world.Step();
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    };
    auto drop = [&](int i, int frames) {
      const Vector3 from = manager->mushrooms[i]->transform().position();
      const Vector3 to = manager->mushroomTargets[i]->transform().position();
      InputScript::Drag(Screen(from), Screen(to), frames);
    };
    // The first two stages, as fast as the frames go.
    auto until = [&](const std::function<bool()>& condition, int limit) {
      for (int f = 0; f < limit && !condition(); ++f) world.Step();
      return condition();
    };
    auto shown = [&](int i) { return manager->mushrooms[i] && manager->mushrooms[i]->activeSelf(); };
    if (!until([&] { return shown(0); }, 60 * 12)) return 1;
    world.Step(20);
    drop(0, 10);
    if (!until([&] { return shown(1); }, 60 * 5)) return 1;
    world.Step(20);
    drop(1, 10);
    if (!until([&] { return shown(2) && shown(3); }, 60 * 5)) return 1;
    next = Clock::now();
    // Until the stage's loop shows.
    for (int f = 0; f < 120 && machine->currentState()->Name() != "LoopDragFungo3"; ++f) paced();

    std::vector<double> frames, switchFrames;
    const ClipPlayer* shownPlayer = nullptr;
    double switchToShown = -1;
    Clock::time_point switchedAt;
    bool outro = false;
    int afterShown = -1;
    auto frame = [&] {
      const double start = ThreadCpuSeconds();
      paced();
      const double spent = ThreadCpuSeconds() - start;
      frames.push_back(spent);
      const MediaPlayer* current = machine->currentMediaPlayer();
      const ClipPlayer* player = current ? current->videoPlayer.get() : nullptr;
      const bool swapped = player != shownPlayer;
      shownPlayer = player;
      const bool switched = !outro && machine->currentState()->Name() == "Outro";
      if (switched) {
        outro = true;
        switchedAt = Clock::now();
      }
      if (swapped || switched) switchFrames.push_back(spent);
      if (outro && switchToShown < 0 && player && player->rendererEnabled() && player->frame() >= 0 &&
          player->url().find("sc_08_07_fine_funghi3") != std::string::npos) {
        switchToShown = std::chrono::duration<double>(Clock::now() - switchedAt).count();
        afterShown = 0;
      }
      if (afterShown >= 0) ++afterShown;
    };
    frame();
    drop(2, 60);
    for (int f = 0; f < 90; ++f) frame();
    drop(3, 60);
    for (int f = 0; f < 60 * 4 && afterShown < 60; ++f) frame();

    if (switchToShown < 0) {
      std::printf("mushroom_stage_bench: the outro clip was never shown\n");
      result = 1;
    } else {
      const double mean = std::accumulate(frames.begin(), frames.end(), 0.0) / frames.size();
      const double switchMax =
          switchFrames.empty() ? 0 : *std::max_element(switchFrames.begin(), switchFrames.end());
      std::printf("mushroom_stage_bench: %zu frames of the third stage and the outro's start, "
                  "%zu with a clip switch\n",
                  frames.size(), switchFrames.size());
      std::printf("  cpu_ms_per_frame_mean      %.3f (target < 2)  %s\n", mean * 1e3,
                  mean < 2e-3 ? "ok" : "OVER");
      std::printf("  cpu_ms_clip_switch_frame   %.3f (target < 16)  %s\n", switchMax * 1e3,
                  switchMax < 16e-3 ? "ok" : "OVER");
      std::printf("  switch_to_first_frame_ms   %.1f (target <= 200)  %s\n", switchToShown * 1e3,
                  switchToShown <= 0.2 ? "ok" : "OVER");
    }
    bundle.reset();
  }
  fs::remove_all(served);
  return result;
}
