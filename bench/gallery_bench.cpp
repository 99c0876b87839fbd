// The home screen: from loading the scene "HomeScreen" to its grid built, with a home
// configuration of 12 tiles whose packages are all cached and a file:// catalogue (target:
// at most 500 ms, and no frame over 50 ms), and one rebuild of a grid of 40 tiles, which the
// gallery does after every tap and every finished download (target: at most 3 ms). Medians
// of 5 loads and of 50 rebuilds; the worst are printed too.
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "content/bundles_data_manager.h"
#include "content/bundles_manager.h"
#include "content/connection_info.h"
#include "content/gallery/content_gallery_v2.h"
#include "content/home_screen_config.h"
#include "demo_content/builder/content_builder.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/platform/paths.h"
#include "engine/storage/files.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/plugin/file_system_plugin.h"
#include "frame/profiles/profile_manager.h"
#include "toolkit/widgets/screen_scaler_fix.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
const fs::path kRoot = fs::path(ZIBBO_SOURCE_ROOT);
constexpr int kTiles = 12;
constexpr int kRebuildTiles = 40;
constexpr int kLoads = 5;
constexpr int kRebuilds = 50;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The demo content with a home configuration of 12 shown tiles: the recipe's eight, then
// the first four again.
fs::path Content() {
  const fs::path sources = fs::temp_directory_path() / ("zibbo-gallery-bench-src-" + std::to_string(getpid()));
  const fs::path out = fs::temp_directory_path() / ("zibbo-gallery-bench-" + std::to_string(getpid()));
  fs::remove_all(sources);
  fs::copy(kRoot / "demo_content", sources, fs::copy_options::recursive);
  const fs::path home = sources / "packages/HomeConfig/HomeConfig.json";
  nlohmann::json config = nlohmann::json::parse(std::ifstream(home));
  auto& content = config["components"][0]["content"];
  // The recipe lists a bundle tile too, which the gallery drops.
  for (size_t i = 0; content.size() < static_cast<size_t>(kTiles + 1); ++i) {
    nlohmann::json again = content[i];
    content.push_back(again);
  }
  std::ofstream(home) << config.dump(1);
  demo_content::BuildOptions options;
  options.sourcesDir = sources.string();
  options.outDir = out.string();
  if (!demo_content::ContentBuilder::Build(options)) std::exit(1);
  fs::remove_all(sources);
  return out;
}

// Extracts every entry of a zip archive below `to`.
bool Unzip(const fs::path& archivePath, const fs::path& to) {
  int error = 0;
  zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
  if (!archive) return false;
  bool ok = true;
  std::vector<char> buffer(1 << 16);
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; ok && i < count; ++i) {
    const std::string name = zip_get_name(archive, i, 0);
    if (name.empty() || name.back() == '/') continue;
    const fs::path target = to / name;
    fs::create_directories(target.parent_path());
    zip_file_t* entry = zip_fopen_index(archive, i, 0);
    if (!entry) {
      ok = false;
      break;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    zip_int64_t got = 0;
    while ((got = zip_fread(entry, buffer.data(), buffer.size())) > 0) out.write(buffer.data(), got);
    ok = got == 0 && static_cast<bool>(out);
    zip_fclose(entry);
  }
  zip_discard(archive);
  return ok;
}

// Every package of the catalogue in the data folder's cache, as a download leaves it.
void CacheAll(const fs::path& server, const std::string& dataDir) {
  std::ifstream catalogue(server / "BundlesVersions.txt");
  std::string key, file, version;
  while (catalogue >> key >> file >> version) {
    const fs::path folder = fs::path(dataDir) / "Bundles" / key;
    fs::create_directories(folder);
    const std::string ext = fs::path(file).extension().string();
    if (ext == ".zip") {
      // A sprite stream lies unpacked in its folder.
      if (!Unzip(server / file, folder)) {
        std::fprintf(stderr, "cannot unpack %s\n", file.c_str());
        std::exit(1);
      }
    } else {
      fs::copy_file(server / file, folder / ("bundle" + ext), fs::copy_options::overwrite_existing);
    }
    std::ofstream(folder / "info.txt") << version;
  }
}

void ResetRun() {
  Singleton<ErrorPanelManager>::ResetForTests();
  Singleton<ScreenScalerFix>::ResetForTests();
  // The home screen's profile button makes the profile store; it lives with each world.
  Singleton<ProfileManager>::ResetForTests();
  BundlesManager::ResetForTests();
  BundlesDataManager::ResetForTests();
  BundleInfoMemoryCache::ResetForTests();
  Tollivar::IO::FileSystemPlugin::SetBasePath("");
}

int Tiles() {
  engine::SceneObject* content = engine::SceneObject::Find("Content");
  return content ? content->transform().childCount() : 0;
}

}  // namespace

int main() {
  const fs::path server = Content();
  RegisterAllTypes(engine::TypeRegistry::Global());
  RegisterAllLoaders();
  engine::Log::SetStderr(false);
  ConnectionInfo::SetContentUrl("file://" + server.string() + "/", true);

  std::vector<double> loadMs, worstFrameMs, rebuildMs;
  for (int run = 0; run < kLoads; ++run) {
    ResetRun();
    engine::Paths::SetResourcesPath((kRoot / "app/resources").string());
    engine::testing::WorldOptions options;
    options.sceneFolder = (kRoot / "app/scenes").string();
    engine::testing::World world(options);
    CacheAll(server, world.dataDir());
    const Clock::time_point start = Clock::now();
    double worst = 0;
    if (!world.LoadScene("HomeScreen")) return 1;
    worst = Ms(Clock::now() - start);
    while (Tiles() < kTiles) {
      const Clock::time_point frame = Clock::now();
      world.Step();
      worst = std::max(worst, Ms(Clock::now() - frame));
      if (Clock::now() - start > std::chrono::seconds(10)) {
        std::fprintf(stderr, "the grid was not built after 10 s (%d tiles)\n", Tiles());
        return 1;
      }
    }
    loadMs.push_back(Ms(Clock::now() - start));
    worstFrameMs.push_back(worst);
    auto* gallery = engine::SceneObject::Find("HomeCanvas")->GetComponent<ContentGalleryV2>();
    // Every tile with packages counts as downloaded (a teaser has none, so it never does).
    for (const auto& tile : gallery->configuration->content)
      if (BundlesDataManager::GetSceneBundleKeys(TileConfigOf(tile)->internalId) &&
          !BundleInfoMemoryCache::Get(TileConfigOf(tile)->internalId).IsDownloaded()) {
        std::fprintf(stderr, "a tile counts as not downloaded: %s\n",
                     TileConfigOf(tile)->internalId.c_str());
        return 1;
      }

    if (run == 0) {
      auto& content = gallery->configuration->content;
      for (size_t i = 0; content.size() < static_cast<size_t>(kRebuildTiles); ++i) {
        TileConfigAsset again = content[i];
        content.push_back(again);
      }
      for (int r = 0; r < kRebuilds; ++r) {
        const Clock::time_point t = Clock::now();
        gallery->InstantiateTiles(false);
        rebuildMs.push_back(Ms(Clock::now() - t));
        world.Step();  // the old tiles go at the end of the frame
      }
    }
    engine::Prefs::Close();
  }
  fs::remove_all(server);

  const double load = Median(loadMs), frame = Median(worstFrameMs), rebuild = Median(rebuildMs);
  std::printf("gallery_bench: home screen to a built grid of %d cached tiles\n", kTiles);
  std::printf("  load      median %7.1f ms  worst %7.1f ms  (target <= 500 ms)   %s\n", load,
              *std::max_element(loadMs.begin(), loadMs.end()), load <= 500 ? "ok" : "OVER");
  std::printf("  frame     median %7.1f ms  worst %7.1f ms  (target <= 50 ms)    %s\n", frame,
              *std::max_element(worstFrameMs.begin(), worstFrameMs.end()),
              frame <= 50 ? "ok" : "OVER");
  std::printf("  rebuild of %d tiles  median %5.2f ms  worst %5.2f ms  (target <= 3 ms)  %s\n",
              kRebuildTiles, rebuild, *std::max_element(rebuildMs.begin(), rebuildMs.end()),
              rebuild <= 3 ? "ok" : "OVER");
  return 0;
}
