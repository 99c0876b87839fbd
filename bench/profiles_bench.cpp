// What saving the kid profiles costs the frame at five profiles of 1,000 records each (the
// text is about 1.5 MB): the main thread's share of ProfileManager::Save, which copies the
// profiles and hands them to the settings' background writer, against its target, then how
// long the writer takes until the text is durable, and, as the reference in the same run,
// the cost of building the text and storing it durably on the caller's thread.
// Usage: profiles_bench [saves]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "frame/profiles/profile_manager.h"
#include "frame/profiles/profiles_xml.h"

namespace {

constexpr int kProfiles = 5;
constexpr int kRecords = 1000;
constexpr double kTargetMs = 2.0;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The calling thread's CPU time in ms: set against the wall time it shows whether a slow
// save worked or waited (preempted, or on a lock).
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Figures {
  double median = 0;
  double p95 = 0;
  double max = 0;
};

Figures Summarise(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2], samples[samples.size() * 95 / 100], samples.back()};
}

// The target is judged on the 95th percentile: on a shared machine the slowest save is the
// one the scheduler happened to preempt, which the maximum shows.
void PrintMainThread(const char* what, const Figures& f, const Figures& cpu) {
  std::printf(
      "  main thread, %s: median %6.3f ms  p95 %6.3f ms  max %6.3f ms  (target p95 <= %.0f "
      "ms: %s)\n",
      what, f.median, f.p95, f.max, kTargetMs, f.p95 <= kTargetMs ? "met" : "MISSED");
  std::printf("    of it on the CPU:        median %6.3f ms  p95 %6.3f ms  max %6.3f ms\n",
              cpu.median, cpu.p95, cpu.max);
}

void Fill(ProfileManager& manager) {
  auto now =
      std::chrono::floor<PlayedGameInfo::DateTime::duration>(std::chrono::system_clock::now());
  for (ProfileInfo& profile : manager.GetProfiles()) {
    profile.Age = 5;
    profile.IsActive = true;
    for (int i = 0; i < kRecords; ++i) {
      PlayedGameInfo game;
      game.Date = now - std::chrono::minutes(kRecords - i);
      game.SceneId = "Episode0" + std::to_string(1 + i % 9) + "Scene0" + std::to_string(i % 7);
      game.Skipped = i % 11 == 0;
      game.Interaction = 0.5f + 0.001f * static_cast<float>(i % 100);
      game.Coordination = 1.0f / static_cast<float>(1 + i % 13);
      game.Recognition = i % 17 == 0 ? std::nanf("") : 0.75f;
      profile.PlayedGames.push_back(game);
    }
  }
  manager.SetSelectedProfile(manager.GetProfiles()[0]);
}

}  // namespace

int main(int argc, char** argv) {
  const int saves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  engine::testing::WorldOptions options;
  options.quietLog = true;
  engine::testing::World world(options);
  ProfileManager& manager = *Singleton<ProfileManager>::Instance();
  if (manager.GetProfiles().size() != static_cast<size_t>(kProfiles)) return 1;
  Fill(manager);
  manager.Save();
  engine::Prefs::Flush();
  const size_t textBytes = engine::Prefs::GetString("ProfilesInfo").size();

  // One save at a time, the writer idle before each, as records come in a real run.
  std::vector<double> mainThread, mainCpu, copy, durable;
  for (int i = 0; i < saves; ++i) {
    double cpu = ThreadCpuMs();
    auto start = Clock::now();
    manager.Save();
    mainThread.push_back(MsSince(start));
    mainCpu.push_back(ThreadCpuMs() - cpu);
    engine::Prefs::Flush();
    durable.push_back(MsSince(start));
    start = Clock::now();
    auto snapshot = std::make_shared<const std::vector<ProfileInfo>>(manager.GetProfiles());
    copy.push_back(MsSince(start));
  }
  // Saves back to back: each finds the writer busy with the one before.
  std::vector<double> busy, busyCpu;
  for (int i = 0; i < saves; ++i) {
    double cpu = ThreadCpuMs();
    auto start = Clock::now();
    manager.Save();
    busy.push_back(MsSince(start));
    busyCpu.push_back(ThreadCpuMs() - cpu);
  }
  engine::Prefs::Flush();
  // The reference: the text built and stored durably on the calling thread.
  std::vector<double> text, synchronous;
  for (int i = 0; i < std::min(saves, 10); ++i) {
    auto start = Clock::now();
    std::string xml = ProfilesXml::Write(manager.GetProfiles());
    text.push_back(MsSince(start));
    engine::Prefs::SetString("ProfilesInfo", xml);
    synchronous.push_back(MsSince(start));
  }

  Figures save = Summarise(mainThread), queued = Summarise(busy);
  std::printf("profile save at %d x %d records (%.2f MB of text), %d saves\n", kProfiles, kRecords,
              static_cast<double>(textBytes) / 1e6, saves);
  PrintMainThread("writer idle", save, Summarise(mainCpu));
  PrintMainThread("writer busy", queued, Summarise(busyCpu));
  std::printf("  copying the profiles alone:  median %6.3f ms\n", Summarise(copy).median);
  std::printf("  until durable (background): median %6.1f ms\n", Summarise(durable).median);
  std::printf(
      "  reference, all on the caller: median %6.1f ms (text %.1f ms), %.0fx the main "
      "thread's share now\n",
      Summarise(synchronous).median, Summarise(text).median,
      Summarise(synchronous).median / save.median);
  return 0;
}
