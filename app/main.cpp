// zibbo: the children's interactive-cartoon app.
//
//   zibbo                       a landscape window (1280x800)
//   zibbo --headless --frames N run N frames without a window and exit
//   zibbo --headless --script F play the scripted input in F (see engine/input/input_script.h)
//   zibbo --headless --screenshots DIR   write every frame drawn as DIR/frame-NNNN.png
//                               and exit when it has played out (or after --frames N)
// Options: --size WxH, --fullscreen, --data-dir DIR, --scene NAME (first scene).
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/register_types.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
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

namespace {

struct AppOptions {
  bool headless = false;
  int frames = -1;
  int width = 1280;
  int height = 800;
  bool fullscreen = false;
  std::string dataDir;
  std::string firstScene = "SplashScreen";
  std::string script;
  std::string screenshots;
};

void Usage() {
  std::fprintf(stderr,
               "usage: zibbo [--headless] [--frames N] [--size WxH] [--fullscreen] "
               "[--data-dir DIR] [--scene NAME] [--script FILE] [--screenshots DIR]\n");
}

bool Parse(int argc, char** argv, AppOptions& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--frames" && value(v)) {
      o.frames = std::atoi(v.c_str());
      if (o.frames < 0) return false;
    } else if (a == "--size" && value(v)) {
      if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 ||
          o.height <= 0)
        return false;
    } else if (a == "--data-dir" && value(v)) {
      o.dataDir = v;
    } else if (a == "--scene" && value(v)) {
      o.firstScene = v;
    } else if (a == "--script" && value(v)) {
      o.script = v;
    } else if (a == "--screenshots" && value(v)) {
      o.screenshots = v;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions options;
  if (!Parse(argc, argv, options)) {
    Usage();
    return 2;
  }
  if (!options.dataDir.empty()) engine::Paths::SetPersistentDataPath(options.dataDir);

  RegisterAllTypes(engine::TypeRegistry::Global());
  RegisterAllLoaders();
  AnalyticsHelper::InstallPluginHook();

  engine::EngineOptions eo;
  eo.headless = options.headless;
  eo.width = options.width;
  eo.height = options.height;
  eo.fullscreen = options.fullscreen;
  engine::Engine engine(eo);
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
  engine::SceneManager::LoadScene(options.firstScene);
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
  int remaining = options.frames < 0 ? -1 : (options.frames > 0 ? options.frames - 1 : 0);
  int status = engine.Run(remaining);
  if (screenshots && !screenshots->Finish()) {
    engine::Log::Error(std::to_string(screenshots->failures()) +
                       " screenshots could not be written.");
    if (status == 0) status = 1;
  }
  return status;
}
