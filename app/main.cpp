// zibbo: the children's interactive-cartoon app.
//
//   zibbo                       a landscape window (1280x800)
//   zibbo --headless --frames N run N frames without a window and exit
//   zibbo --headless --script F play the scripted input in F (see engine/input/input_script.h)
//   zibbo --headless --screenshots DIR   write every frame drawn as DIR/frame-NNNN.png
//                               and exit when it has played out (or after --frames N)
// Options: --size WxH, --fullscreen, --data-dir DIR, --scene NAME (first scene),
// --content-url URL (where the catalogue and packages come from); --help
// lists them and the built-in scenes. A bad option exits 2; a run whose screenshots cannot
// be written or whose script has lines that cannot run exits 1.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/register_types.h"
#include "content/connection_info.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/math/random.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/render/gl_device.h"
#include "engine/render/screenshot_writer.h"
#include "engine/runtime/engine.h"
#include "engine/storage/files.h"
#include "engine/time/time.h"
#include "frame/application_management/application_manager.h"
#include "frame/application_management/logging_settings.h"
#include "frame/localization/analytics_helper.h"
#include "content/bundles_manager.h"
#include "frame/profiles/profile_manager.h"

namespace {

// The built-in scenes: the scene files installed beside the executable.
std::vector<std::string> BuiltInScenes() {
  std::vector<std::string> names;
  for (const std::string& file : engine::Files::List(engine::Paths::ExecutableDir() + "/scenes"))
    if (file.ends_with(".json")) names.push_back(file.substr(0, file.size() - 5));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// One line per played-game record of the selected profile, oldest first.
static void PrintSelectedProfileRecords() {
  ProfileManager* profiles = ProfileManager::Instance();
  ProfileInfo* profile = profiles ? profiles->GetSelectedProfile() : nullptr;
  if (!profile) {
    std::printf("records: no profile selected\n");
    return;
  }
  std::printf("records of %s: %zu\n", profile->UniqueName.value_or("").c_str(),
              profile->PlayedGames.size());
  for (const PlayedGameInfo& r : profile->PlayedGames)
    std::printf("record %s skipped=%d interaction=%g coordination=%g recognition=%g\n",
                r.SceneId.value_or("").c_str(), r.Skipped ? 1 : 0, r.Interaction, r.Coordination,
                r.Recognition);
}

// Selects the stored profile of that name with that age, as the profile screen would.
static bool SelectProfile(const std::string& name, int age) {
  ProfileManager* profiles = ProfileManager::Instance();
  if (!profiles) return false;
  profiles->Initialize();
  for (ProfileInfo& profile : profiles->GetProfiles())
    if (profile.UniqueName && *profile.UniqueName == name) {
      profile.Age = age;
      profiles->SetSelectedProfile(profile);
      profiles->Save();
      return true;
    }
  engine::Log::Error("There is no profile named '" + name + "'.");
  return false;
}

int main(int argc, char** argv) {
  std::string error;
  std::optional<AppOptions> parsed =
      ParseAppOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!parsed) {
    std::fprintf(stderr, "zibbo: %s (see zibbo --help)\n", error.c_str());
    return 2;
  }
  const AppOptions& options = *parsed;
  if (options.help) {
    std::fputs(AppUsage(BuiltInScenes()).c_str(), stdout);
    return 0;
  }
  if (!options.dataDir.empty()) engine::Paths::SetPersistentDataPath(options.dataDir);
  // Content comes from the URL given, else from the demo content folder the build writes
  // beside the executable.
  if (!options.contentUrl.empty())
    ConnectionInfo::SetContentUrl(options.contentUrl, true);
  else
    ConnectionInfo::SetContentUrl("file://" + engine::Paths::ExecutableDir() + "/content-server/",
                                  false);

  RegisterAllTypes(engine::TypeRegistry::Global());
  RegisterAllLoaders();
  AnalyticsHelper::InstallPluginHook();

  engine::EngineOptions eo;
  eo.headless = options.headless;
  eo.width = options.width;
  eo.height = options.height;
  eo.fullscreen = options.fullscreen;
  engine::Engine engine(eo);
  if (options.seed) engine::Random::InitState(static_cast<uint32_t>(*options.seed));
  // Encodes and writes the screenshots off the frame loop; joined before the run returns.
  std::optional<engine::ScreenshotWriter> screenshots;
  if (!options.screenshots.empty()) {
    if (!options.headless) {
      engine::Log::Error("--screenshots needs --headless.");
      return 2;
    }
    auto device = engine::GlDevice::CreateOffscreen(options.width, options.height);
    if (!device) return 1;  // the device logged why
    engine.SetRenderDevice(std::move(device));
    if (!engine::Files::CreateDirectory(options.screenshots)) return 1;
    screenshots.emplace();
    // Every frame drawn is written as it ends: frame-0001.png, frame-0002.png, ...
    engine.AddPhaseHook(
        engine::FramePhase::EndOfFrame, [&engine, &screenshots, dir = options.screenshots] {
          char name[32];
          std::snprintf(name, sizeof name, "/frame-%04d.png", engine::Time::frameCount());
          screenshots->Save(engine.renderDevice(), dir + name);
        });
  }
  // The environment's logging settings apply before the first scene loads.
  BrasswickStudios::ApplicationManagement::LoggingSettings::Initialize();
  if (auto* environment =
          BrasswickStudios::ApplicationManagement::ApplicationManager::CurrentEnvironment())
    engine::Device::SetAppVersion(environment->Version());
  engine::SceneManager::AddSceneFolder(engine::Paths::ExecutableDir() + "/scenes");
  if (!options.contentUrl.empty()) BundlesManager::Instance().SetBaseUrl(options.contentUrl);
  if (!options.profileName.empty() && !SelectProfile(options.profileName, options.profileAge))
    return 2;
  engine::SceneManager::LoadScene(options.firstScene);
  // Sensors are fixed from the first frame on; the script starts after the scene's load.
  if (!options.script.empty()) engine::InputScript::DeclareSensorsOfFile(options.script);
  engine.Step(0);
  if (engine.stage().activeScene().name != options.firstScene) {
    engine::Log::Error("The first scene '" + options.firstScene + "' could not be loaded.");
    return 1;
  }
  if (!options.script.empty()) {
    if (!engine::InputScript::LoadFile(options.script)) return 2;
    // Headless with no frame count, the run lasts as long as the script.
    if (options.headless && options.frames < 0)
      engine.AddPhaseHook(engine::FramePhase::EndOfFrame, [&engine] {
        if (!engine::InputScript::isPlaying()) engine.Quit();
      });
  }
  // The first frame has run above.
  int status = engine.Run(options.frames < 0 ? -1 : options.frames - 1);
  if (screenshots && !screenshots->Finish()) {
    engine::Log::Error(std::to_string(screenshots->failures()) +
                       " screenshots could not be written.");
    if (status == 0) status = 1;
  }
  if (engine::InputScript::failedLines() > 0) {
    engine::Log::Error("The script had lines that could not run.");
    if (status == 0) status = 1;
  }
  // A scripted run ends with what it recorded, for the replays to compare.
  if (!options.script.empty()) PrintSelectedProfileRecords();
  return status;
}
