// One run of the app in a test: a headless world on the app's scenes and packed resources,
// the intro clip in a streaming-assets folder of its own, and every process-wide piece of
// the frame reset, so each run starts as a fresh process would. A run may keep the data
// folder of an earlier one (a second launch).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "content/bundles_data_manager.h"
#include "content/bundles_manager.h"
#include "content/connection_info.h"
#include "content/home_screen_config.h"
#include "demo_content/builder/content_builder.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/platform/analytics.h"
#include "engine/platform/paths.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "frame/application_management/application_manager.h"
#include "frame/application_management/application_starting_manager.h"
#include "frame/audio/audio_manager.h"
#include "frame/error_panel/error_panel_manager.h"
#include "frame/localization/localization.h"
#include "frame/plugin/file_system_plugin.h"
#include "frame/profiles/profile_manager.h"
#include "frame/splash/splash_screen_manager.h"
#include "parental/mail_chimp_core.h"
#include "parental/wall_clock.h"
#include "toolkit/widgets/screen_scaler_fix.h"

namespace app_test {

namespace fs = std::filesystem;

inline const fs::path kRoot = fs::path(ZIBBO_SOURCE_ROOT);

inline void ResetProcessState() {
  using namespace BrasswickStudios::ApplicationManagement;
  engine::InputScript::Stop();
  ApplicationStartingManager::ResetForTests();
  ApplicationManager::ResetForTests();
  Singleton<ErrorPanelManager>::ResetForTests();
  Singleton<ScreenScalerFix>::ResetForTests();
  Singleton<ProfileManager>::ResetForTests();
  Singleton<AudioManager>::ResetForTests();
  Tollivar::Localization::ResetForTests();
  engine::Analytics::ResetForTests();
  SplashScreenManager::clockForTests = nullptr;
  parental::WallClock::nowForTests = nullptr;
  MailChimpCore::uri.clear();
  BundlesManager::ResetForTests();
  BundlesDataManager::ResetForTests();
  BundleInfoMemoryCache::ResetForTests();
  ConnectionInfo::SetContentUrl("", false);
  // Taken from the data folder at first use: each run has its own folder.
  Tollivar::IO::FileSystemPlugin::SetBasePath("");
}

// The demo content-server folder (every package of demo_content and the catalogue): what
// the app reads by default. The test run builds it once (ZIBBO_TEST_DEMO_CONTENT names it);
// a test program started on its own builds its own copy, removed when it exits.
inline const std::string& DemoContent() {
  struct Built {
    std::string dir;
    bool owned = false;
    ~Built() {
      std::error_code ignored;
      if (owned) fs::remove_all(dir, ignored);
    }
  };
  static const Built built = [] {
    const char* shared = std::getenv("ZIBBO_TEST_DEMO_CONTENT");
    if (shared && fs::exists(fs::path(shared) / "BundlesVersions.txt")) return Built{shared, false};
    const fs::path d = fs::temp_directory_path() / ("zibbo-content-" + std::to_string(getpid()));
    demo_content::BuildOptions options;
    options.sourcesDir = (kRoot / "demo_content").string();
    options.outDir = d.string();
    if (!demo_content::ContentBuilder::Build(options)) ADD_FAILURE() << "demo content not built";
    return Built{d.string(), true};
  }();
  return built.dir;
}

// The streaming-assets folder with the intro clip, written once per test program.
inline const std::string& StreamingAssets() {
  static const std::string dir = [] {
    const fs::path d = fs::temp_directory_path() / ("zibbo-streaming-" + std::to_string(getpid()));
    if (!demo_content::ContentBuilder::WriteStreamingAssets(d.string()))
      ADD_FAILURE() << "the intro clip could not be written";
    return d.string();
  }();
  return dir;
}

class AppRun {
 public:
  // dataDir: keep using that folder (copied from an earlier run); empty: the world's own.
  explicit AppRun(const std::string& dataDir = "", int width = 1280, int height = 800) {
    ResetProcessState();
    engine::Paths::SetResourcesPath((kRoot / "app/resources").string());
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    RegisterAllTypes(registry);
    RegisterAllLoaders();
    engine::testing::WorldOptions options;
    options.sceneFolder = (kRoot / "app/scenes").string();
    options.width = width;
    options.height = height;
    world_ = std::make_unique<engine::testing::World>(options);
    if (!dataDir.empty()) {
      engine::Paths::SetPersistentDataPath(dataDir);
      engine::Prefs::Close();
    }
    engine::Paths::SetStreamingAssetsPath(StreamingAssets());
    // As the app does by default: the demo content folder, over file://.
    ConnectionInfo::SetContentUrl("file://" + DemoContent() + "/", false);
  }
  ~AppRun() {
    world_.reset();
    ResetProcessState();
  }

  engine::testing::World& world() { return *world_; }
  std::string scene() { return world_->stage().activeScene().name; }
  void Step(int frames = 1) { world_->Step(frames); }
  // Steps until an active object of that name exists; false after maxFrames.
  bool RunUntilFound(const std::string& name, int maxFrames = 600) {
    return world_->RunUntil([&] { return engine::SceneObject::Find(name) != nullptr; }, maxFrames);
  }
  bool RunUntilScene(const std::string& name, int maxFrames = 600) {
    return world_->RunUntil([&] { return scene() == name; }, maxFrames);
  }
  // Copies the data folder as it stands, for a later launch.
  std::string KeepDataFolder(const std::string& name) {
    engine::Prefs::Close();
    const fs::path to = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    fs::remove_all(to);
    fs::copy(engine::Paths::PersistentDataPath(), to, fs::copy_options::recursive);
    return to.string();
  }
  static std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const auto& e : engine::Analytics::Events()) out.push_back(e.name);
    return out;
  }

 private:
  std::unique_ptr<engine::testing::World> world_;
};

}  // namespace app_test
