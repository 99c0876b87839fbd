// The app's start: from engine creation and loading the first scene to the first frame in
// which the intro player's texture holds a decoded frame, headless on the recording device
// (target: at most 250 ms), and the main thread's CPU time per frame while the intro plays
// (target: at most 1 ms; decoding runs on the decoder's own thread). Ten starts; the
// median and the worst are printed.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/register_types.h"
#include "demo_content/builder/content_builder.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/platform/paths.h"
#include "engine/testing/world.h"
#include "engine/video/video_player.h"
#include "frame/application_management/application_manager.h"
#include "frame/application_management/application_starting_manager.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/profiles/profile_manager.h"
#include "toolkit/widgets/screen_scaler_fix.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = fs::path(ZIBBO_SOURCE_ROOT);
constexpr int kStarts = 10;
constexpr int kPlayingFrames = 60;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

void ResetRun() {
  using namespace BrasswickStudios::ApplicationManagement;
  ApplicationStartingManager::ResetForTests();
  ApplicationManager::ResetForTests();
  Singleton<ErrorPanelManager>::ResetForTests();
  Singleton<ScreenScalerFix>::ResetForTests();
  Singleton<ProfileManager>::ResetForTests();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  const fs::path streaming =
      fs::temp_directory_path() / ("zibbo-startup-bench-" + std::to_string(getpid()));
  if (!demo_content::ContentBuilder::WriteStreamingAssets(streaming.string())) return 1;
  RegisterAllTypes(engine::TypeRegistry::Global());
  RegisterAllLoaders();

  std::vector<double> firstFrameMs, frameCpuMs;
  for (int run = 0; run < kStarts; ++run) {
    ResetRun();
    engine::Paths::SetResourcesPath((kRoot / "app/resources").string());
    const auto start = std::chrono::steady_clock::now();
    engine::testing::WorldOptions options;
    options.sceneFolder = (kRoot / "app/scenes").string();
    engine::testing::World world(options);
    engine::Paths::SetStreamingAssetsPath(streaming.string());
    if (!world.LoadScene("SplashScreen")) return 1;
    engine::VideoPlayer* player =
        engine::SceneObject::Find("Intro")->GetComponent<engine::VideoPlayer>();
    // Wall-clock frames: the decoder's thread needs real time to hand its first frame over.
    while (player->frame() < 0 || !player->texture()) {
      world.Step();
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) {
        std::fprintf(stderr, "no intro frame after 5 s\n");
        return 1;
      }
    }
    firstFrameMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    // Paced at the frame rate so the decoder keeps up, as it does in the app.
    double cpu = 0;
    for (int f = 0; f < kPlayingFrames && player->isPlaying(); ++f) {
      const double before = ThreadCpuSeconds();
      world.Step();
      cpu += ThreadCpuSeconds() - before;
      usleep(16000);
    }
    frameCpuMs.push_back(cpu * 1000 / kPlayingFrames);
  }
  ResetRun();
  std::error_code ec;
  fs::remove_all(streaming, ec);
  const double first = Median(firstFrameMs),
               firstWorst = *std::max_element(firstFrameMs.begin(), firstFrameMs.end());
  const double cpu = Median(frameCpuMs),
               cpuWorst = *std::max_element(frameCpuMs.begin(), frameCpuMs.end());
  std::printf(
      "startup: engine creation to the first intro frame  median %.1f ms, worst %.1f ms  (target "
      "<= 250 ms)\n",
      first, firstWorst);
  std::printf(
      "startup: main-thread CPU per frame while the intro plays  median %.3f ms, worst %.3f ms  "
      "(target <= 1 ms)\n",
      cpu, cpuWorst);
  return first <= 250 && cpu <= 1 ? 0 : 1;
}
