/*
 * Runs each download as a task that goes from a background transfer into a staging file to a
 * stored package. Starting checks the destination and takes the package key from it, and the
 * transfer then runs by itself. The progress, done and error queries drive the rest: they poll the
 * task, and the first poll after the transfer has ended stores the file or records the error. A
 * caller must therefore keep asking, and read the error text after one of those queries.
 */
#include "content/downloader_plugin.h"

#include <atomic>
#include <unistd.h>

#include "content/bundles_manager.h"
#include "engine/core/log.h"
#include "engine/net/download_task.h"
#include "engine/storage/files.h"
#include "frame/plugin/file_system_plugin.h"

namespace {

// A function-local static exists from its first use, so a factory can be set even while other
// globals are still being initialised.
IDownloaderPlugin::Factory& FactorySlot() {
  static IDownloaderPlugin::Factory factory;
  return factory;
}

std::atomic<unsigned> g_stagedCount{0};

}  // namespace

void IDownloaderPlugin::SetFactory(Factory factory) {
  FactorySlot() = std::move(factory);
}

std::unique_ptr<IDownloaderPlugin> IDownloaderPlugin::Create() {
  if (FactorySlot()) return FactorySlot()();
  return std::make_unique<DownloaderPlugin>();
}

DownloaderPlugin::~DownloaderPlugin() {
  for (auto& [url, task] : tasks_) Release(task);
}

std::string DownloaderPlugin::PathOfFileUrl(const std::string& fileUrl) {
  std::string path = fileUrl;
  if (path.rfind("file://", 0) == 0) path = path.substr(7);
  // "file:////abs" names "/abs" as well.
  while (path.size() > 1 && path[0] == '/' && path[1] == '/') path = path.substr(1);
  if (path.empty() || path[0] != '/') return {};
  return path;
}

void DownloaderPlugin::DownloaderPluginStartDownload(const std::string& url,
                                                     const std::string& destinationFile,
                                                     const std::string& version) {
  // The old transfer is disposed of by URL, so this has to come before the new one starts under
  // the same URL.
  if (auto it = tasks_.find(url); it != tasks_.end()) {
    Release(it->second);
    tasks_.erase(it);
  }
  Task& task = tasks_[url];
  task.version = version;
  // A refused task stays in the map as finished, so the caller learns of the refusal through the
  // same queries as of a failed transfer.
  auto refuse = [&](const std::string& why) {
    task.finished = true;
    task.error = why;
    engine::Log::Error("Download of " + url + " refused: " + why);
  };
  const std::string path = PathOfFileUrl(destinationFile);
  const std::string bundles = Tollivar::IO::FileSystemPlugin::GetBasePath(false) + "/Bundles/";
  const size_t slash = path.rfind('/');
  // The prefix ends in '/', so a file directly in "Bundles/" has its last slash before the
  // prefix's end and is refused, as are an empty key ("Bundles//x") and an empty file name.
  if (path.empty() || path.rfind(bundles, 0) != 0 || slash + 1 >= path.size() ||
      slash <= bundles.size())
    return refuse("the destination " + destinationFile + " is not a package file of the cache");
  // With the prefix "/d/Bundles/" (11 characters) and the path "/d/Bundles/Gift01/x.bin", the last
  // slash is at 17, so the key is the 6 characters "Gift01".
  task.key = path.substr(bundles.size(), slash - bundles.size());
  // The key must name a package folder the cache accepts; anything else is refused there.
  if (!BundlesManager::PackageFolder(task.key))
    return refuse("the destination " + destinationFile + " leaves the package cache");
  const std::string staging = BundlesManager::StagingFolder();
  if (!engine::Files::CreateDirectory(staging)) return refuse("cannot create " + staging);
  const std::string name = path.substr(slash + 1);
  task.stagedPath = staging + "/download-" + std::to_string(getpid()) + "-" +
                    std::to_string(++g_stagedCount) + "-" + name;
  task.transfer = engine::DownloadTasks::Start(url, task.stagedPath);
}

DownloaderPlugin::Task* DownloaderPlugin::Find(const std::string& url) {
  auto it = tasks_.find(url);
  return it == tasks_.end() ? nullptr : &it->second;
}

void DownloaderPlugin::Poll(Task& task) {
  // The finished flag makes the storing below happen once, however many queries follow.
  if (task.finished || !task.transfer || !task.transfer->isDone()) return;
  task.finished = true;
  std::string error = task.transfer->error();
  engine::DownloadTasks::Dispose(task.transfer->url());
  task.transfer = nullptr;
  if (!error.empty()) {
    task.error = error;
    engine::Files::DeleteRecursive(task.stagedPath);
    return;
  }
  std::string why;
  if (!BundlesManager::Instance().StoreDownloadedFile(task.key, task.version, task.stagedPath,
                                                      &why))
    task.error = why.empty() ? "the downloaded package was not stored" : why;
}

float DownloaderPlugin::DownloaderPluginGetDownloadProgress(const std::string& url) {
  Task* task = Find(url);
  if (!task) return 0;
  Poll(*task);
  // A failed task reports 1 as well; the error query tells the two apart.
  if (task->finished) return 1;
  float progress = task->transfer->progress();
  // The size is not known yet (-1), or all of it is there but not yet stored.
  if (progress < 0) return 0;
  return progress > 0.99f ? 0.99f : progress;
}

bool DownloaderPlugin::DownloaderPluginGetDownloadIsDone(const std::string& url) {
  Task* task = Find(url);
  if (!task) return false;
  Poll(*task);
  return task->finished;
}

bool DownloaderPlugin::DownloaderPluginGetDownloadHasError(const std::string& url) {
  Task* task = Find(url);
  if (!task) return false;
  Poll(*task);
  return task->finished && !task->error.empty();
}

std::string DownloaderPlugin::GetAllErrors(const std::string& url) {
  Task* task = Find(url);
  // Does not poll, so it returns what an earlier query or a refusal recorded.
  return task ? task->error : std::string();
}

void DownloaderPlugin::Release(Task& task) {
  if (task.transfer) {
    engine::DownloadTasks::Dispose(task.transfer->url());
    task.transfer = nullptr;
  }
  if (!task.stagedPath.empty()) engine::Files::DeleteRecursive(task.stagedPath);
}

void DownloaderPlugin::DownloaderPluginDisposeDownloadTask(const std::string& url) {
  auto it = tasks_.find(url);
  if (it == tasks_.end()) return;
  Release(it->second);
  tasks_.erase(it);
}
