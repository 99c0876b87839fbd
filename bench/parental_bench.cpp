// The parents' area with 5 profiles of 1,000 played-game records each, headless on the
// app's scene: the main thread's CPU time of the frame in which a tapped picture redraws
// the radar chart (the averages over the child's records), and of every frame of a section
// switch (the click and the 0.5 s eased scroll). Target: at most 2 ms each. The median and
// the worst of each are printed.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/register_types.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/platform/paths.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "frame/profiles/profile_manager.h"
#include "parental/parental_control_screen_manager.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = fs::path(ZIBBO_SOURCE_ROOT);
constexpr int kRecords = 1000;
constexpr double kTargetMs = 2.0;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2], worst = ms.back();
  std::printf("%-34s median %6.3f ms  worst %6.3f ms  target <= %.1f ms  %s\n", what, median,
              worst, kTargetMs, worst <= kTargetMs ? "ok" : "OVER");
}

}  // namespace

int main() {
  RegisterAllTypes(engine::TypeRegistry::Global());
  RegisterAllLoaders();
  engine::Paths::SetResourcesPath((kRoot / "app/resources").string());
  engine::testing::WorldOptions options;
  options.sceneFolder = (kRoot / "app/scenes").string();
  engine::testing::World world(options);

  ProfileManager* store = Singleton<ProfileManager>::Instance();
  store->Initialize();
  const auto now = std::chrono::time_point_cast<PlayedGameInfo::DateTime::duration>(
      std::chrono::system_clock::now());
  int seed = 1;
  for (ProfileInfo& p : store->GetProfiles()) {
    p.IsActive = true;
    p.Age = 4;
    for (int i = 0; i < kRecords; ++i) {
      PlayedGameInfo g;
      // Out of order, so that the sort has work to do.
      g.Date = now - std::chrono::seconds((i * 7919 + seed) % 100000);
      g.SceneId = "Scene" + std::to_string(i % 12);
      g.Skipped = i % 9 == 0;
      g.Interaction = static_cast<float>((i * seed) % 10) / 10;
      g.Recognition = static_cast<float>((i + seed) % 7) / 7;
      g.Coordination = i % 13 == 0 ? NAN : static_cast<float>(i % 5) / 5;
      p.PlayedGames.push_back(g);
    }
    ++seed;
  }
  store->SetSelectedProfile(store->GetProfiles()[0]);
  if (!world.LoadScene("ParentalControlScreen")) return 1;
  world.Step(5);
  auto* screen = engine::SceneObject::Find("ParentalControl")->GetComponent<ParentalControlScreenManagerV2>();
  if (!screen) return 1;

  std::vector<double> chart;
  for (int round = 0; round < 20; ++round)
    for (const auto& picture : screen->profileButtons) {
      const double start = ThreadCpuMs();
      screen->OnPictureClick(picture.get());
      world.Step();
      chart.push_back(ThreadCpuMs() - start);
      world.StepSeconds(0.6);  // let the swap end before the next tap
    }

  std::vector<double> sections;
  for (int round = 0; round < 10; ++round)
    for (int s : {0, 2, 3, 1}) {
      double start = ThreadCpuMs();
      screen->OnMenuClick(screen->sectionButtons[s].get());
      world.Step();
      sections.push_back(ThreadCpuMs() - start);
      for (int frame = 0; frame < 40; ++frame) {
        start = ThreadCpuMs();
        world.Step();
        sections.push_back(ThreadCpuMs() - start);
      }
    }
  std::printf("parents' area, 5 profiles x %d records\n", kRecords);
  Report("radar chart frame (tap, redraw)", chart);
  Report("section switch frames", sections);
  return 0;
}
