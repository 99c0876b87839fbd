// Background downloads to a file, one worker thread each, keyed by URL: the stand-in for
// a phone's native downloader. Every call is thread-safe, but call Start on the main thread
// while an engine runs: it ties the downloads' shutdown to that engine's destruction.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// One download. The body goes to "<destination>.part-<random>" in the destination's folder
// and is renamed over the destination only when all of it arrived with a success status;
// on any failure the temporary file is removed and the destination is left as it was.
// The destination's folder must exist.
class DownloadTask {
 public:
  // Cancels and joins: dropping the last reference to a running task blocks for up to
  // about a second.
  ~DownloadTask();
  DownloadTask(const DownloadTask&) = delete;
  DownloadTask& operator=(const DownloadTask&) = delete;

  const std::string& url() const { return url_; }
  const std::string& destinationPath() const { return destinationPath_; }
  // 0..1, or -1 while the size is unknown; 1 once it succeeded.
  float progress() const;
  bool isDone() const { return done_.load(); }
  // Empty while running and on success.
  std::string error() const;

  // Asks the worker to stop; it stops within about a second and fails with "cancelled".
  void Cancel() { cancelled_ = true; }
  // Waits for the worker to end.
  void Join();

 private:
  friend class DownloadTasks;
  DownloadTask(std::string url, std::string destinationPath);
  struct Callbacks;
  void Run();
  void Fail(std::string error);

  std::string url_;
  std::string destinationPath_;
  std::atomic<long long> total_{-1};
  std::atomic<long long> received_{0};
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> done_{false};
  bool succeeded_ = false;
  mutable std::mutex mutex_;
  std::string error_;
  void* file_ = nullptr;  // the FILE* the worker writes
  bool writeFailed_ = false;
  long long written_ = 0;  // bytes the worker wrote
  struct Writeback;
  std::unique_ptr<Writeback> writeback_;  // made at the first large write, ended before the fsync
  std::thread thread_;
};

// The registry of background downloads by URL.
class DownloadTasks {
 public:
  // Starts a download, or returns the running one for the same URL (whatever its
  // destination). A URL whose download has finished starts afresh.
  static std::shared_ptr<DownloadTask> Start(const std::string& url,
                                             const std::string& destinationPath);
  // The task for the URL, or none.
  static std::shared_ptr<DownloadTask> Find(const std::string& url);
  // -1 when the URL has no task or its size is unknown.
  static float Progress(const std::string& url);
  // False when the URL has no task.
  static bool IsDone(const std::string& url);
  static std::string Error(const std::string& url);
  // Cancels a running download (its temporary file is removed) and forgets the URL.
  static void Dispose(const std::string& url);
  // Cancels every download and joins the workers. The engine's destruction does this too
  // when a download was started while it ran.
  static void Shutdown();
};

}  // namespace engine
