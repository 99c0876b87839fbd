// The process the kill-safety test kills: downloads every package of the served catalogue
// into the given data folder, all at once, as a run of the app would.
//   content_kill_probe <persistent-data folder> <base URL>
// Exits 0 when every package ended up cached, 1 when one did not, 2 on bad arguments.
// The main exists only in the probe's own build, so the test glob may compile this file.
#ifdef ZIBBO_KILL_PROBE_MAIN

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "content/bundles_manager.h"
#include "engine/core/behaviour.h"
#include "engine/platform/paths.h"
#include "engine/testing/world.h"
#include "frame/plugin/file_system_plugin.h"

namespace {

class ProbeRunner : public engine::Behaviour {
 public:
  bool done = false;
  engine::Routine Run(engine::Routine inner) {
    co_await std::move(inner);
    done = true;
  }
};

using World = engine::testing::World;

// Runs the routine on a runner of its own; the caller steps the world.
ProbeRunner* Start(World& world, engine::Routine routine) {
  ProbeRunner* runner = world.CreateWith<ProbeRunner>("probe");
  runner->StartRoutine(runner->Run(std::move(routine)));
  return runner;
}

bool RunUntilDone(World& world, const std::vector<ProbeRunner*>& runners) {
  return world.RunUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (ProbeRunner* r : runners)
          if (!r->done) return false;
        return true;
      },
      600000);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <persistent-data folder> <base URL>\n", argv[0]);
    return 2;
  }
  engine::testing::WorldOptions options;
  options.seed = static_cast<unsigned>(::getpid());
  World world(options);
  // The world's own temporary folder is not the one the packages go to.
  engine::Paths::SetPersistentDataPath(argv[1]);
  Tollivar::IO::FileSystemPlugin::SetBasePath(argv[1]);
  BundlesManager& manager = BundlesManager::Instance();
  manager.SetBaseUrl(argv[2]);

  if (!RunUntilDone(world, {Start(world, BundlesManager::Initialize())})) return 1;
  std::vector<std::string> keys;
  for (const auto& [key, ref] : manager.assetBundles) keys.push_back(key);
  std::vector<ProbeRunner*> runners;
  for (const std::string& key : keys)
    runners.push_back(
        Start(world, BundlesManager::DownloadAssetBundleIfNotCached(key, nullptr, nullptr)));
  if (!RunUntilDone(world, runners)) return 1;

  int missing = 0;
  for (const std::string& key : keys) {
    auto found = manager.assetBundles.find(key);
    if (found == manager.assetBundles.end() ||
        !manager.IsCached(key, found->second, false, false)) {
      std::fprintf(stderr, "not cached: %s\n", key.c_str());
      ++missing;
    }
  }
  return missing == 0 ? 0 : 1;
}

#endif  // ZIBBO_KILL_PROBE_MAIN
