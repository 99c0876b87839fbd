// Video decoding to textures: a 1280x720 test clip (encoded at start into a temporary
// folder) played through a VideoPlayer as fast as the decoder allows, one clip frame per
// engine frame. "realtime_ratio" is the clip's length over the wall time its playback
// took (it must be at least 4); "main_ms_per_frame" and "main_share_pct" are the main
// thread's CPU time per frame (the hand-over, the texture update and the engine frame
// around it, without the time spent waiting for the decoder) and its share of a frame at
// the clip's rate. Argument 0 uses the null device (the hand-over alone); argument 1 the
// offscreen GL device (Mesa llvmpipe), drawing the clip over the screen, which adds the
// texture upload and the draw.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/render/gl_device.h"
#include "engine/testing/world.h"
#include "engine/video/video_encoder.h"
#include "engine/video/video_player.h"

namespace {

constexpr int kFps = 30;
constexpr int kFrames = 90;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// Written once; removed at exit.
const std::string& ClipPath() {
  static const std::string path = [] {
    auto dir = std::filesystem::temp_directory_path() /
               ("zibbo-video-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    static std::string folder = dir.string();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    engine::TestClipSpec spec;
    spec.width = 1280;
    spec.height = 720;
    spec.fps = kFps;
    spec.frameCount = kFrames;
    spec.label = "bench 1280x720";
    std::string file = (dir / "bench720.mp4").string();
    if (!engine::WriteTestClip(file, spec)) std::fprintf(stderr, "cannot write the bench clip\n");
    return file;
  }();
  return path;
}

// range(0): 0 with the null device (the hand-over alone), 1 with the offscreen GL device
// drawing the clip over the screen (the hand-over, the texture upload and the draw).
void BM_Decode720pToTexture(benchmark::State& state) {
  const bool gl = state.range(0) == 1;
  const std::string& clip = ClipPath();
  double wall = 0, cpu = 0;
  long frames = 0;
  double clipSeconds = 0;
  for (auto _ : state) {
    engine::testing::WorldOptions options;
    options.frameDelta = 1.0 / kFps;
    options.width = 1280;
    options.height = 720;
    engine::testing::World world(options);
    if (gl) {
      setenv("LP_NATIVE_VECTOR_WIDTH", "128", 1);
      auto device = engine::GlDevice::CreateOffscreen(1280, 720);
      if (!device) {
        state.SkipWithError("the offscreen GL device could not start");
        return;
      }
      world.engine().SetRenderDevice(std::move(device));
    }
    auto* player = world.CreateWith<engine::VideoPlayer>("Player");
    player->url = clip;
    player->renderMode =
        gl ? engine::VideoRenderMode::CameraNearPlane : engine::VideoRenderMode::APIOnly;
    bool ended = false;
    player->loopPointReached.Add([&](engine::VideoPlayer&) { ended = true; });
    player->Play();
    // Prepared and the first frame up: playback proper starts here.
    for (int i = 0; i < 600 && player->frame() < 0; ++i) world.Step();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    long stepped = 0;
    while (!ended && stepped < 10 * kFrames) {
      world.Step();
      ++stepped;
    }
    cpu += ThreadCpuSeconds() - cpuStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += stepped;
    clipSeconds += static_cast<double>(stepped) / kFps;
    if (player->frame() != kFrames - 1) state.SkipWithError("the clip did not play to its end");
  }
  // With drawing on llvmpipe the software rasteriser, not the decoder, sets the pace.
  state.counters[gl ? "drawn_realtime_ratio" : "realtime_ratio"] =
      wall > 0 ? clipSeconds / wall : 0;
  state.counters["main_ms_per_frame"] = frames > 0 ? 1000.0 * cpu / frames : 0;
  state.counters["main_share_pct"] = frames > 0 ? 100.0 * (cpu / frames) * kFps : 0;
}

BENCHMARK(BM_Decode720pToTexture)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
