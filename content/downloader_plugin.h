// The background downloader plug-in that a Downloader drives: one task per file, named by
// its URL exactly as passed to the start call. IDownloaderPlugin is the six calls the app
// needs; DownloaderPlugin is the desktop implementation over the engine's background
// downloads.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class DownloadTask;
}

class IDownloaderPlugin {
 public:
  virtual ~IDownloaderPlugin() = default;
  // Starts fetching url in the background into destinationFile, a "file:///" URL of an
  // absolute path; version is the catalogue version as decimal text. Starting a URL that
  // has a task replaces that task.
  virtual void DownloaderPluginStartDownload(const std::string& url,
                                             const std::string& destinationFile,
                                             const std::string& version) = 0;
  // 0..1.
  virtual float DownloaderPluginGetDownloadProgress(const std::string& url) = 0;
  // True once the task has ended, with or without error.
  virtual bool DownloaderPluginGetDownloadIsDone(const std::string& url) = 0;
  virtual bool DownloaderPluginGetDownloadHasError(const std::string& url) = 0;
  // A text for the log, read after the end and before disposal; empty without an error.
  virtual std::string GetAllErrors(const std::string& url) = 0;
  // Releases the task (a running one is cancelled); the URL may be used again.
  virtual void DownloaderPluginDisposeDownloadTask(const std::string& url) = 0;

  // What Downloaders create their plug-in with; null restores DownloaderPlugin. Tests set
  // a fake here.
  using Factory = std::function<std::unique_ptr<IDownloaderPlugin>()>;
  static void SetFactory(Factory factory);
  static std::unique_ptr<IDownloaderPlugin> Create();
};

// Leaves a package folder as BundlesManager's own download does: the transfer goes to a
// staging file below the package cache, and at the first poll (on the main thread) after it
// arrived whole the file is checked as its package type requires, unpacked when it is a
// zipped sprite stream, and moved into "Bundles/<key>/" with "info.txt" written last. The
// key is the destination's folder below "Bundles/". A transfer or a check that fails leaves
// the package as it was. Main thread only.
class DownloaderPlugin : public IDownloaderPlugin {
 public:
  ~DownloaderPlugin() override;
  void DownloaderPluginStartDownload(const std::string& url, const std::string& destinationFile,
                                     const std::string& version) override;
  float DownloaderPluginGetDownloadProgress(const std::string& url) override;
  bool DownloaderPluginGetDownloadIsDone(const std::string& url) override;
  bool DownloaderPluginGetDownloadHasError(const std::string& url) override;
  std::string GetAllErrors(const std::string& url) override;
  void DownloaderPluginDisposeDownloadTask(const std::string& url) override;

  // "file:///abs/path" or "file:////abs/path" -> "/abs/path"; a plain absolute path stays.
  // Empty for anything else.
  static std::string PathOfFileUrl(const std::string& fileUrl);

 private:
  struct Task {
    std::string key;
    std::string version;
    std::string stagedPath;
    std::shared_ptr<engine::DownloadTask> transfer;
    bool finished = false;
    std::string error;
  };
  // Runs the finishing step once the transfer has ended.
  void Poll(Task& task);
  Task* Find(const std::string& url);
  void Release(Task& task);
  std::map<std::string, Task> tasks_;
};
