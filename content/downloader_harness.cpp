/*
 * Exercises Downloader by itself with one video file and a small on-screen display. Start prepares
 * the paths and the server address, and Download looks up the file's URL and starts the downloader
 * without waiting for it. Update then follows it through a reference and offers playback at the
 * end.
 */
#include "content/downloader_harness.h"

#include <cstdio>

#include "content/bundles_manager.h"
#include "content/connection_info.h"
#include "engine/core/log.h"
#include "engine/imgui/gui.h"
#include "engine/storage/files.h"
#include "engine/video/full_screen_movie.h"
#include "frame/plugin/file_system_plugin.h"

namespace {
constexpr const char* kKey = "Cartoon01";
}  // namespace

std::string DownloaderTest::ProgressText(float progress) {
  // 0.125 becomes "Progress: 12.50%"; the doubled percent sign prints one.
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "Progress: %.2f%%", progress * 100.0);
  return buffer;
}

std::string DownloaderTest::DestinationPath() {
  return Tollivar::IO::FileSystemPlugin::GetBasePath(false) + "/Bundles/" + kKey + "/bundle.mp4";
}

void DownloaderTest::Start() {
  Tollivar::IO::FileSystemPlugin::SetupBasePath();
  const ConnectionInfo* info = connectionInfo ? connectionInfo->Get<ConnectionInfo>() : nullptr;
  BundlesManager& manager = BundlesManager::Instance();
  // A manager that is already initialized keeps the base URL it has.
  if (!manager.IsInitialized()) manager.SetBaseUrl(ConnectionInfo::GetConnectionUrl(info));
  StartRoutine(Download());
}

engine::Routine DownloaderTest::Download() {
  BundlesManager& manager = BundlesManager::Instance();
  // The catalogue names the video's file on the server.
  if (!manager.IsInitialized()) co_await BundlesManager::Initialize();
  std::string url = manager.BaseUrl() + kKey + ".mp4";
  // The catalogue's URL wins; without an entry the address built from the base URL and the key
  // stays.
  if (auto it = manager.assetBundles.find(kKey); it != manager.assetBundles.end())
    url = it->second.url;
  engine::Files::CreateDirectory(Tollivar::IO::FileSystemPlugin::GetBasePath(false) + "/Bundles/" +
                                 kKey);
  auto list = std::make_shared<std::vector<Downloader::DownloadInfo>>();
  list->emplace_back(url, "file:///" + DestinationPath(), "1");
  Downloader* downloader = Downloader::GetNew("TEST");
  downloader->Init(list);
  downloader->StartDownload();
  downloader_ = engine::Ref<Downloader>(downloader);
}

void DownloaderTest::Update() {
  using engine::gui::Gui;
  if (Downloader* d = downloader_.get()) {
    progress_ = d->Progress;
    // done_ is latched because the downloader removes its own object soon after the end. Then the
    // reference is empty, while the button and the last progress stay.
    done_ = done_ || d->IsDone;
  }
  Gui::Label({40, 40, 600, 50}, ProgressText(progress_));
  if (done_ && Gui::Button({40, 110, 260, 70}, "PlayVideo")) PlayVideo();
}

void DownloaderTest::PlayVideo() {
  const std::string path = DestinationPath();
  // IsDone also holds after a failed download, so the log tells whether there is a file to play.
  engine::Log::Info("Destination " + path + (engine::Files::FileExists(path) ? " exists" : " does not exist"));
  engine::FullScreenMovie::Play("file://" + path, engine::Color(0, 0, 0, 1), true, nullptr);
}
