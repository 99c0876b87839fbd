// Downloader: the app's side of the background downloader plug-in, one per piece of content.
// It lives on a persistent scene object "Downloader" + content name, made from the packed
// template "DownloaderObject" (which also carries the chime played when a download ends
// without error), starts one plug-in task per file, polls the tasks every 4 s of real time,
// asks the internet probe when the mean progress stands still for more than 5 s, and
// removes its own object 2 s after the end. Screens find a running one by the content name.
//
//   Downloader* d = Downloader::GetNew("Cartoon01");
//   list = d->Init(list);              // use the returned list from then on
//   d->StartDownload();
//   co_await d->WaitForCompletion();   // then d->HasError, d->AlreadyDownloaded
//
// There is no cancel: a download goes on across scene loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/downloader_plugin.h"
#include "engine/core/behaviour.h"

class Downloader : public engine::Behaviour {
 public:
  static constexpr const char* kTemplateName = "DownloaderObject";

  // The last polled state of one task; false and 0 at creation.
  struct DownloadInfo {
    DownloadInfo(std::string url, std::string destination, std::string version)
        : Url(std::move(url)), Destination(std::move(destination)), Version(std::move(version)) {}
    std::string Url;
    std::string Destination;
    std::string Version;
    float Progress = 0;
    bool IsDone = false;
    bool HasError = false;
  };
  // Shared by every caller of one download (see Init).
  using DownloadList = std::shared_ptr<std::vector<DownloadInfo>>;

  struct CheckInternetConnectionResult {
    bool IsConnected = false;
  };

  // Mean progress of the tasks, 0..1 (1 once finished); changes only at the polls.
  float Progress = 0;
  // The download routine has finished, with or without error.
  bool IsDone = false;
  // At least one task ended in error (valid once IsDone).
  bool HasError = false;
  // The task list was empty: nothing to download.
  bool AlreadyDownloaded = false;

  // The downloader of the object "Downloader" + uniqueName; made from the template (and
  // kept across scene loads) when there is none.
  static Downloader* GetNew(const std::string& uniqueName);
  // Null when there is none.
  static Downloader* GetExisting(const std::string& uniqueName);
  // That downloader exists and has started.
  static bool IsDownloading(const std::string& uniqueName);

  bool IsStarted() const { return isStarted; }
  const DownloadList& downloads() const { return downloads_; }

  // Takes the list unless the download has started (then its own stays, with a log line).
  // Returns the list in use: callers must go on with it.
  DownloadList Init(DownloadList downloads);
  // Runs the download routine; a second call logs and does nothing.
  void StartDownload();
  // Ends in the first frame in which IsDone holds (or the downloader is gone). Throws
  // "Downloader not initialized" without a task list.
  engine::Routine WaitForCompletion();
  // The internet probe: fills result->IsConnected.
  engine::Routine CheckForInternetConnectionAsync(std::shared_ptr<CheckInternetConnectionResult> result);
  void SignalBrokenInternetConnection() { internetConnectionOk = false; }

  // Per task, forwarded to the plug-in.
  void StartDownload(const std::string& fileUrl, const std::string& destination,
                     const std::string& version);
  float DownloadProgress(const std::string& fileUrl);
  bool DownloadIsDone(const std::string& fileUrl);
  bool DownloadHasError(const std::string& fileUrl);
  void DownloaderPluginDisposeDownloadTask(const std::string& fileUrl);
  std::string DownloaderPluginGetErrorMessage(const std::string& fileUrl);
  IDownloaderPlugin& GetJavaObject();

  // The probe's steps, for any component that runs them (the download scene has its own).
  static engine::Routine ProbeInternetConnection(std::shared_ptr<CheckInternetConnectionResult> result);

  // The page the probe fetches. For content on this machine (a file:// or loopback base URL
  // of BundlesManager) it is that server's "BundlesVersions.txt" and the device's network
  // state is not asked; otherwise the public page below.
  static std::string ProbeUrl(bool* local = nullptr);
  // The public page for remote content: the environment variable ZIBBO_INTERNET_PROBE_URL,
  // else kDefaultProbeUrl, unless set here (empty restores that).
  static constexpr const char* kDefaultProbeUrl = "https://www.debian.org/";
  static void SetPublicProbeUrl(std::string url);
  // Tests: answers the probe instead of a request; null restores the request.
  static void SetProbeOverride(std::function<bool()> probe);

  // The poll interval and the stall time, in real seconds.
  static constexpr float kPollSeconds = 4;
  static constexpr float kStallSeconds = 5;
  static constexpr float kRemoveAfterSeconds = 2;

  void OnDestroy() override;

 private:
  engine::Routine Download();
  void Finish();
  static std::string ObjectName(const std::string& uniqueName);

  DownloadList downloads_;
  bool isStarted = false;
  bool internetConnectionOk = true;
  std::unique_ptr<IDownloaderPlugin> javaObj;
};
