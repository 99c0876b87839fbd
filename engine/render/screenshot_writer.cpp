/*
 * Turns frames into PNG files, either directly or through a bounded queue served by worker
 * threads. Save reads the pixels on the calling thread and queues them; the workers encode and
 * write. One mutex guards the queue, the stop flag and the failure count. Finish refuses further
 * saves, lets the workers empty the queue, then joins them.
 */
#include "engine/render/screenshot_writer.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/storage/files.h"

namespace engine {

bool WriteScreenshotFile(Image image, const std::string& path) {
  Color32* p = image.data();
  for (size_t i = 0, n = static_cast<size_t>(image.width()) * image.height(); i < n; ++i)
    p[i].a = 255;
  // Screenshots are taken every frame in some runs: speed over file size.
  std::vector<uint8_t> png = EncodePng(image, PngCompression::Fast);
  if (png.empty()) return false;        // logged by the encoder
  return Files::WriteBytes(path, png);  // logs its own failure
}

// A limit of 0 is raised to 1, as Save would otherwise wait for room that never comes.
ScreenshotWriter::ScreenshotWriter(std::size_t maxQueued, int workers)
    : maxQueued_(maxQueued == 0 ? 1 : maxQueued) {
  for (int i = 0; i < (workers < 1 ? 1 : workers); ++i) workers_.emplace_back([this] { Work(); });
}

ScreenshotWriter::~ScreenshotWriter() {
  Finish();
}

bool ScreenshotWriter::Save(RenderDevice& device, const std::string& path) {
  std::optional<Image> pixels = device.ReadPixels();
  if (!pixels || pixels->empty()) {
    Log::Error(std::string("Cannot take a screenshot: the ") + device.Name() +
               " render device keeps no pixels");
    return false;
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return stopping_ || queue_.size() < maxQueued_; });
  if (stopping_) {
    Log::Error("Cannot take a screenshot after the writer finished: " + path);
    return false;
  }
  queue_.push_back({std::move(*pixels), path});
  // Savers and workers wait on the same condition, so waking just one could pick a saver and leave
  // the job lying.
  changed_.notify_all();
  return true;
}

void ScreenshotWriter::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing left
    Job job = std::move(queue_.front());
    queue_.pop_front();
    changed_.notify_all();
    // Encoding runs unlocked, so other workers and Save can go on meanwhile.
    lock.unlock();
    bool written = WriteScreenshotFile(std::move(job.image), job.path);
    lock.lock();
    if (!written) ++failures_;
  }
}

bool ScreenshotWriter::Finish() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // The joinable test lets the destructor call Finish again after an explicit call.
  for (std::thread& worker : workers_)
    if (worker.joinable()) worker.join();
  std::lock_guard lock(mutex_);
  return failures_ == 0;
}

int ScreenshotWriter::failures() const {
  std::lock_guard lock(mutex_);
  return failures_;
}

}  // namespace engine
