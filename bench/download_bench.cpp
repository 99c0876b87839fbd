// Download speed of a 50 MB package from nginx on loopback: through WebRequest inside a
// headless engine stepping frames, and through the background downloader, each against
// `curl -s -o` of the same URL in the same run. Prints medians and our speed over curl's.
// Usage: download_bench [runs] [megabytes]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/tool_comparison.h"
#include "engine/net/download_task.h"
#include "engine/net/web_request.h"
#include "engine/testing/nginx_server.h"
#include "engine/testing/world.h"

namespace {

namespace fs = std::filesystem;

void Check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

// One Get, the engine stepping frames until it is done, as the app's routines wait.
// With a frame rate, each frame lasts as long as a displayed frame would (the rest of it
// spent asleep, as in a vsync wait); without, frames run back to back.
double TimeWebRequest(engine::testing::World& world, const std::string& url, size_t size,
                      int* frames = nullptr, double framesPerSecond = 0) {
  std::shared_ptr<engine::WebRequest> request;
  int stepped = 0;
  double seconds = bench::TimeIt([&] {
    auto next = std::chrono::steady_clock::now();
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(framesPerSecond > 0 ? 1 / framesPerSecond : 0));
    request = engine::WebRequest::Get(url);
    for (; !request->isDone(); ++stepped) {
      world.Step();
      if (framesPerSecond > 0) std::this_thread::sleep_until(next += frame);
    }
  });
  if (frames) *frames = stepped;
  Check(request->error().empty(), "WebRequest failed: " + request->error());
  Check(request->bytes().size() == size, "WebRequest got a body of the wrong size");
  return seconds;
}

double TimeDownloadTask(const std::string& url, const std::string& dest, size_t size) {
  std::shared_ptr<engine::DownloadTask> task;
  double seconds = bench::TimeIt([&] {
    task = engine::DownloadTasks::Start(url, dest);
    task->Join();
  });
  Check(task->error().empty(), "DownloadTask failed: " + task->error());
  Check(fs::file_size(dest) == size, "DownloadTask wrote a file of the wrong size");
  fs::remove(dest);
  return seconds;
}

double TimeCurl(const std::string& url, const std::string& dest, size_t size) {
  double seconds = bench::RunTool({"curl", "-s", "-o", dest, url});
  Check(fs::file_size(dest) == size, "curl wrote a file of the wrong size");
  fs::remove(dest);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  const size_t size = (argc > 2 ? std::atol(argv[2]) : 50) * 1000 * 1000;
  try {
    bench::TempFolder files("download-bench");
    const std::string www = files.path() + "/www";
    const std::string out = files.path() + "/out";
    fs::create_directories(www);
    fs::create_directories(out);
    bench::WriteFile(www + "/package.bin", bench::RandomBytes(size, 42));
    engine::testing::NginxServer nginx(www);
    const std::string url = nginx.baseUrl() + "package.bin";

    engine::testing::World world;
    bench::Comparison web{"WebRequest (engine frames)", "curl -s -o", {}, {}};
    bench::Comparison paced{"WebRequest (60 fps frames)", "curl -s -o", {}, {}};
    bench::Comparison background{"DownloadTasks::Start", "curl -s -o", {}, {}};
    // One unmeasured round warms the page cache and the connection paths.
    TimeCurl(url, out + "/curl.bin", size);
    int frames = 0;
    TimeWebRequest(world, url, size, &frames);
    std::printf("WebRequest: %d engine frames back to back", frames);
    TimeWebRequest(world, url, size, &frames, 60);
    std::printf(", %d at 60 fps\n", frames);
    TimeDownloadTask(url, out + "/task.bin", size);
    // Interleaved, so a drift of the machine weighs on both sides alike.
    for (int i = 0; i < runs; ++i) {
      web.theirs.push_back(TimeCurl(url, out + "/curl.bin", size));
      web.ours.push_back(TimeWebRequest(world, url, size));
      paced.theirs.push_back(TimeCurl(url, out + "/curl.bin", size));
      paced.ours.push_back(TimeWebRequest(world, url, size, nullptr, 60));
      background.theirs.push_back(TimeCurl(url, out + "/curl.bin", size));
      background.ours.push_back(TimeDownloadTask(url, out + "/task.bin", size));
    }
    bench::PrintTable("Download from nginx on loopback", size, runs, {web, paced, background});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "download_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
