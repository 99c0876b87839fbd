#include "engine/net/download_task.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/curl_setup.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace fs = std::filesystem;

// Starts the disk writes of the file being downloaded while the transfer goes on, so the
// fsync before the rename finds little left to write. On a thread of its own: starting
// writes blocks while the device's queue is full, which would stall the transfer.
struct DownloadTask::Writeback {
  explicit Writeback(int fd) : fd(fd), thread([this] { Run(); }) {}
  // Stops without starting what is still pending: the fsync that follows writes it.
  ~Writeback() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_one();
    thread.join();
  }
  // Bytes up to `end` are in the file (flushed from the stdio buffer).
  void WrittenUpTo(long long end) {
    {
      std::lock_guard lock(mutex);
      target = end;
    }
    wake.notify_one();
  }

 private:
  void Run() {
    long long started = 0;
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || target > started; });
      if (stop) return;
      long long end = target;
      lock.unlock();
#ifdef __linux__
      ::sync_file_range(fd, started, end - started, SYNC_FILE_RANGE_WRITE);
#endif
      started = end;
      lock.lock();
    }
  }

  const int fd;
  std::mutex mutex;
  std::condition_variable wake;
  long long target = 0;
  bool stop = false;
  std::thread thread;
};

struct DownloadTask::Callbacks {
  static constexpr long long kWritebackChunk = 4 << 20;

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* task = static_cast<DownloadTask*>(self);
    size_t n = size * count;
    FILE* file = static_cast<FILE*>(task->file_);
    if (std::fwrite(data, 1, n, file) != n) {
      task->writeFailed_ = true;
      return 0;  // makes curl stop with a write error
    }
    long long before = task->written_;
    task->written_ += static_cast<long long>(n);
    // A failed flush is left to the final one, which reports it.
    if (before / kWritebackChunk != task->written_ / kWritebackChunk && std::fflush(file) == 0) {
      if (!task->writeback_) {
        try {
          task->writeback_ = std::make_unique<Writeback>(fileno(file));
        } catch (const std::exception&) {
          // No thread to spare: the fsync writes everything at the end instead.
        }
      }
      if (task->writeback_) task->writeback_->WrittenUpTo(task->written_);
    }
    return n;
  }
  static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* task = static_cast<DownloadTask*>(self);
    if (dlTotal > 0) task->total_ = dlTotal;
    task->received_ = dlNow;
    return task->cancelled_ ? 1 : 0;
  }
};

namespace {

std::string RandomSuffix() {
  std::random_device device;
  std::mt19937_64 random((static_cast<uint64_t>(device()) << 32) ^ device());
  static const char* hex = "0123456789abcdef";
  std::string out;
  uint64_t bits = random();
  for (int i = 0; i < 12; ++i, bits >>= 4) out += hex[bits & 15];
  return out;
}

// Cancels and joins every download when the engine it was started under goes away. Joins
// no phase: the engine destroys it with its other systems.
struct EngineShutdownGuard : EngineSystem {
  ~EngineShutdownGuard() override { DownloadTasks::Shutdown(); }
};

struct Registry;
void ShutdownRegistry(Registry& r);

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<DownloadTask>> tasks;
  // Disposed tasks whose workers may still be winding down.
  std::vector<std::shared_ptr<DownloadTask>> retired;
  // Workers still running at exit would otherwise terminate the process.
  ~Registry() { ShutdownRegistry(*this); }
};

void ShutdownRegistry(Registry& r) {
  std::vector<std::shared_ptr<DownloadTask>> all;
  {
    std::lock_guard lock(r.mutex);
    for (auto& [url, task] : r.tasks) all.push_back(task);
    r.tasks.clear();
    all.insert(all.end(), r.retired.begin(), r.retired.end());
    r.retired.clear();
  }
  for (auto& task : all) task->Cancel();
  for (auto& task : all) task->Join();
}

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Joins retired workers that have finished, without waiting for the others.
std::vector<std::shared_ptr<DownloadTask>> TakeFinishedRetired(Registry& r) {
  std::vector<std::shared_ptr<DownloadTask>> finished;
  std::erase_if(r.retired, [&](const std::shared_ptr<DownloadTask>& t) {
    if (!t->isDone()) return false;
    finished.push_back(t);
    return true;
  });
  return finished;
}

}  // namespace

DownloadTask::DownloadTask(std::string url, std::string destinationPath)
    : url_(std::move(url)), destinationPath_(std::move(destinationPath)) {
  thread_ = std::thread([this] { Run(); });
}

DownloadTask::~DownloadTask() {
  Cancel();
  Join();
}

void DownloadTask::Join() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

float DownloadTask::progress() const {
  if (done_ && succeeded_) return 1;
  long long total = total_;
  if (total <= 0) return -1;
  return std::min(1.0f, static_cast<float>(static_cast<double>(received_) / total));
}

std::string DownloadTask::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void DownloadTask::Fail(std::string error) {
  {
    std::lock_guard lock(mutex_);
    error_ = std::move(error);
  }
  done_ = true;
}

void DownloadTask::Run() {
  net::EnsureCurlGlobal();
  fs::path dest(destinationPath_);
  std::string temp = destinationPath_ + ".part-" + RandomSuffix();
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    Fail("cannot create the temporary file " + temp);
    return;
  }
  file_ = file;
  CURL* easy = curl_easy_init();
  if (!easy) {
    std::fclose(file);
    std::remove(temp.c_str());
    Fail("could not create a transfer");
    return;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  net::StatusLine status;
  const net::Timeouts timeouts = net::DefaultTimeouts();
  net::ApplyTransferRules(easy, url_, timeouts.connectSeconds, timeouts.idleSeconds);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Callbacks::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Callbacks::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
  status.Install(easy);
  CURLcode code = curl_easy_perform(easy);
  long responseCode = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode);
  std::string error = net::TransferError(code, errorBuffer, responseCode, status);
  curl_easy_cleanup(easy);

  if (cancelled_) error = "cancelled";
  if (writeFailed_) error = "cannot write the temporary file " + temp;
  writeback_.reset();  // before the file closes: it writes through its descriptor
  // The data must be on disk before the rename makes it the destination.
  bool flushed = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
  if (std::fclose(file) != 0) flushed = false;
  file_ = nullptr;
  if (error.empty() && !flushed) error = "cannot write the temporary file " + temp;
  if (error.empty()) {
    std::error_code ec;
    fs::rename(temp, dest, ec);
    if (ec) error = "cannot move the download to " + destinationPath_ + ": " + ec.message();
  }
  if (!error.empty()) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    Fail(std::move(error));
    return;
  }
  succeeded_ = true;
  done_ = true;
}

std::shared_ptr<DownloadTask> DownloadTasks::Start(const std::string& url,
                                                   const std::string& destinationPath) {
  Registry& r = TheRegistry();
  std::shared_ptr<DownloadTask> previous;  // a finished task is released outside the lock
  std::vector<std::shared_ptr<DownloadTask>> finished;
  std::lock_guard lock(r.mutex);
  finished = TakeFinishedRetired(r);
  if (Engine* engine = Engine::Current()) engine->System<EngineShutdownGuard>();
  auto& slot = r.tasks[url];
  if (slot && !slot->isDone()) {
    if (slot->destinationPath() != destinationPath)
      Log::Warning("DownloadTasks.Start: " + url + " is already downloading to " +
                   slot->destinationPath());
    return slot;
  }
  previous = std::move(slot);
  slot = std::shared_ptr<DownloadTask>(new DownloadTask(url, destinationPath));
  return slot;
}

std::shared_ptr<DownloadTask> DownloadTasks::Find(const std::string& url) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.tasks.find(url);
  return it == r.tasks.end() ? nullptr : it->second;
}

float DownloadTasks::Progress(const std::string& url) {
  auto task = Find(url);
  return task ? task->progress() : -1;
}

bool DownloadTasks::IsDone(const std::string& url) {
  auto task = Find(url);
  return task && task->isDone();
}

std::string DownloadTasks::Error(const std::string& url) {
  auto task = Find(url);
  return task ? task->error() : std::string();
}

void DownloadTasks::Dispose(const std::string& url) {
  Registry& r = TheRegistry();
  std::vector<std::shared_ptr<DownloadTask>> finished;
  std::lock_guard lock(r.mutex);
  finished = TakeFinishedRetired(r);
  auto it = r.tasks.find(url);
  if (it == r.tasks.end()) return;
  it->second->Cancel();
  // Joining here could stall the caller for up to a second; the worker is reaped later.
  if (!it->second->isDone()) r.retired.push_back(it->second);
  r.tasks.erase(it);
}

void DownloadTasks::Shutdown() {
  ShutdownRegistry(TheRegistry());
}

}  // namespace engine
